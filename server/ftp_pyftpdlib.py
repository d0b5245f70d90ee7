"""The FTP side on python3-pyftpdlib: the earlier path, kept for a try without root (ProFTPD
needs root to lock each session into the deployment folder) and to measure against.

It is known to lose sessions when many players upload at once: see docs/ranking-server.md."""
import os
import re
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def make_handler(upload_folders, largest):
    class CappedFile:
        """An upload that is stopped once it grows past `largest`; the refused file is removed."""

        def __init__(self, file):
            self._file = file
            self._size = 0
            self.name = file.name
            self.closed = False

        def write(self, chunk):
            self._size += len(chunk)
            if self._size > largest:
                self._file.close()
                os.unlink(self._file.name)
                raise OSError(27, "File too large")
            return self._file.write(chunk)

        def close(self):
            self.closed = True
            if not self._file.closed:
                self._file.close()

        def __getattr__(self, name):
            return getattr(self._file, name)

    class ZephronFS(AbstractedFS):
        def open(self, filename, mode):
            f = super().open(filename, mode)
            if os.path.dirname(filename) in upload_folders and "r" not in mode:
                return CappedFile(f)
            return f

    class ZephronHandler(FTPHandler):
        abstracted_fs = ZephronFS
        # A refused login is answered at once.
        auth_failed_timeout = 0.5
        banner = "zephron ranking server"

        def ftp_STOR(self, file, mode="w"):
            folder = os.path.dirname(file)
            pattern = upload_folders.get(folder)
            if pattern is not None:
                if not re.search(pattern, os.path.basename(file)):
                    self.respond("553 File name not allowed.")
                    return
                if mode != "w" or self._restart_position:
                    self.respond("553 Resuming an upload is not allowed here.")
                    return
                # An upload never replaces another one.
                if os.path.lexists(file):
                    self.respond("553 File already exists.")
                    return
            return super().ftp_STOR(file, mode)

    return ZephronHandler


def start(ftp, listen, port, user, password, upload_names, read_only, largest):
    """Starts the server on a thread of its own; returns (port, stop function)."""
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, ftp, perm="el")
    upload_folders = {}
    for folder, pattern in upload_names.items():
        path = os.path.join(ftp, folder)
        # Upload only: no listing, no download, no delete, no rename.
        authorizer.override_perm(user, path, perm="ew", recursive=False)
        upload_folders[path] = pattern
    # After the upload folders: the first override that covers a path decides.
    for folder in read_only:
        authorizer.override_perm(user, os.path.join(ftp, folder), perm="elr", recursive=True)
    handler = make_handler(upload_folders, largest)
    handler.authorizer = authorizer
    server = FTPServer((listen, port), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    return server.socket.getsockname()[1], server.close_all
