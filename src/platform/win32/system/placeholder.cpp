// The operating system services of this platform are built here.
