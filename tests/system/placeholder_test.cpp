// The system tests of each platform live in system/linux and system/windows.
