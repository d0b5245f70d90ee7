"""A real FTP server on a loopback port for the transfer tests (Debian's python3-pyftpdlib).

Usage: ftp_server.py ROOT PORTFILE USER PASSWORD
Serves ROOT to USER (read, and store for the upload test) on 127.0.0.1, on a free port that it writes into PORTFILE.
"""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root, port_file, user, password = sys.argv[1:5]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elrw")
    handler = FTPHandler
    handler.authorizer = authorizer
    # A refused login is answered at once, so the test of a wrong password does not wait.
    handler.auth_failed_timeout = 0.1
    server = FTPServer(("127.0.0.1", 0), handler)
    port = server.socket.getsockname()[1]
    with open(port_file + ".tmp", "w") as f:
        f.write(str(port))
    os.replace(port_file + ".tmp", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
