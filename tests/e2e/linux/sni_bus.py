#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The tray's side of a StatusNotifierItem, on the session bus, for the end-to-end tests.

  sni_bus.py watcher        a StatusNotifierWatcher with a host: prints each item's service as
                            it registers, one a line, and, as a host that shows tips reads
                            them, "tip " and the JSON of the item's ToolTip at each NewToolTip
                            the item sends, until ended
  sni_bus.py item SERVICE   the item's properties and its menu's layout, as JSON
  sni_bus.py call SERVICE PATH INTERFACE METHOD ARG...   calls a method (integer or text args)
"""
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        self.bus = bus
        self.items = []
        self.name = dbus.service.BusName(WATCHER, bus)
        super().__init__(bus, "/StatusNotifierWatcher")

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # A path alone names an object of the caller's own connection.
        name = sender if service.startswith("/") else service
        self.items.append(name)
        print(name, flush=True)
        self.bus.add_signal_receiver(lambda: self.print_tip(name), signal_name="NewToolTip",
                                     dbus_interface=ITEM, bus_name=name,
                                     path="/StatusNotifierItem")
        self.StatusNotifierItemRegistered(name)

    def print_tip(self, service):
        tip = self.bus.get_object(service, "/StatusNotifierItem").Get(
            ITEM, "ToolTip", dbus_interface=dbus.PROPERTIES_IFACE)
        print("tip", json.dumps(plain(tip)), flush=True)

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": True,
            "ProtocolVersion": dbus.Int32(0),
        }


def watch():
    from gi.repository import GLib

    DBusGMainLoop(set_as_default=True)
    watcher = Watcher(dbus.SessionBus())
    print("ready", flush=True)
    GLib.MainLoop().run()
    del watcher


def plain(value):
    if isinstance(value, (dbus.String, dbus.ObjectPath)):
        return str(value)
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Int32, dbus.UInt32, dbus.Int64, dbus.Byte)):
        return int(value)
    if isinstance(value, dbus.Array) and value.signature == "y":
        return len(value)
    if isinstance(value, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.Dictionary):
        return {str(k): plain(v) for k, v in value.items()}
    return value


def layout_items(node):
    item_id, properties, children = node
    return [{"id": int(item_id), **plain(properties)}] + [
        entry for child in children for entry in layout_items(child)
    ]


def item(service):
    bus = dbus.SessionBus()
    item_object = bus.get_object(service, "/StatusNotifierItem")
    properties = item_object.GetAll(ITEM, dbus_interface=dbus.PROPERTIES_IFACE)
    result = {str(k): plain(v) for k, v in properties.items()}
    # Each picture as its width, height and the number of its bytes.
    result["IconPixmap"] = [[w, h, n] for w, h, n in result["IconPixmap"]]
    menu = bus.get_object(service, str(properties["Menu"]))
    revision, layout = menu.GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface=MENU)
    result["MenuLayout"] = layout_items(layout)
    result["MenuVersion"] = int(menu.Get(MENU, "Version", dbus_interface=dbus.PROPERTIES_IFACE))
    print(json.dumps(result, sort_keys=True))


def call(service, path, interface, method, *args):
    bus = dbus.SessionBus()
    values = [dbus.Int32(int(a)) if a.lstrip("-").isdigit() else a for a in args]
    if method == "Event":  # (i s v u): the data a variant, the time a u
        values = [dbus.Int32(int(args[0])), args[1], dbus.String("", variant_level=1),
                  dbus.UInt32(0)]
    getattr(bus.get_object(service, path), method)(*values, dbus_interface=interface)


if __name__ == "__main__":
    mode = sys.argv[1]
    if mode == "watcher":
        watch()
    elif mode == "item":
        item(sys.argv[2])
    elif mode == "call":
        call(*sys.argv[2:])
    else:
        sys.exit(f"unknown mode {mode}")
