#!/usr/bin/python3
"""The game's ranking server: FTP (Debian's python3-pyftpdlib) and HTTP (Debian's lighttpd
running the intake script as CGI) over one deployment folder.

    zephron_server.py --root DIR --cgi-dir BUILD/server/intake [--listen 127.0.0.1]
                      [--ftp-port 2121] [--http-port 8080] [--settings FILE]

The folder DIR holds:
    ftp/zephron/pitfile/         op.dat and pitcher files (read only over FTP)
    ftp/zephron/cgi-bin/rpyin/   the intake folder (upload only)
    ftp/kougif/                  1.gif 2.gif 3.gif url.txt kou.txt (read only)
    ftp/kougif/count*/           view and click markers (upload only)
    www/zephron/                 ranking pages, koukoku.html, cgi-bin/zpinput.cgi, zpcount.cgi
    data/ranking.sqlite          the ranking
The FTP account is ZEPHRON_FTP_USER (default "zephron") with the password ZEPHRON_FTP_PASSWORD;
without one a random password is made at the first start and kept in DIR/ftp-password. A port of 0 takes a free port.
The settings for the game are printed, and with --settings also written as "key=value" lines.
"""
import argparse
import os
import re
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

HERE = os.path.dirname(os.path.abspath(__file__))

# What may be uploaded where: the names the game uses, nothing else, and no file over a few KB.
UPLOAD_NAMES = {
    "zephron/cgi-bin/rpyin": re.compile(r"^[A-Za-z0-9]{6}_(?:[1-9]|10)_[1-9][0-9]{3}\.(?:RPY|DAT)$"),
    "kougif/count": re.compile(r"^[0-9]{1,7}\.dat$"),
    "kougif/count01": re.compile(r"^[0-9]{1,7}\.dat$"),
    "kougif/count02": re.compile(r"^[0-9]{1,7}\.dat$"),
    "kougif/count03": re.compile(r"^[0-9]{1,7}\.dat$"),
}
LARGEST_UPLOAD = 4096
READ_ONLY = ["zephron/pitfile", "kougif"]


class CappedFile:
    """An upload that is emptied and stopped once it grows past LARGEST_UPLOAD."""

    def __init__(self, file):
        self._file = file
        self._size = 0
        self.name = file.name
        self.closed = False

    def write(self, chunk):
        self._size += len(chunk)
        if self._size > LARGEST_UPLOAD:
            self._file.truncate(0)
            raise OSError(27, "File too large")
        return self._file.write(chunk)

    def close(self):
        self.closed = True
        self._file.close()

    def __getattr__(self, name):
        return getattr(self._file, name)


def make_handler(ftp_root, upload_folders):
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
                name = os.path.basename(file)
                if not pattern.match(name):
                    self.respond("553 File name not allowed.")
                    return
                # An upload never replaces another one.
                if os.path.lexists(file) or mode != "w" or self._restart_position:
                    self.respond("553 File already exists.")
                    return
            return super().ftp_STOR(file, mode)

    return ZephronHandler


def lay_out(root, cgi_dir):
    ftp = os.path.join(root, "ftp")
    www = os.path.join(root, "www")
    data = os.path.join(root, "data")
    for folder in list(UPLOAD_NAMES) + READ_ONLY:
        os.makedirs(os.path.join(ftp, folder), exist_ok=True)
    os.makedirs(os.path.join(www, "zephron", "cgi-bin"), exist_ok=True)
    os.makedirs(data, exist_ok=True)
    # Samples of the notices and the pitcher list, only where the deployment has none yet.
    for sample, target in [("sample/kougif", "kougif"), ("sample/pitfile", "zephron/pitfile")]:
        for name in os.listdir(os.path.join(HERE, sample)):
            dest = os.path.join(ftp, target, name)
            if not os.path.exists(dest):
                shutil.copyfile(os.path.join(HERE, sample, name), dest)
    for name in os.listdir(os.path.join(HERE, "www", "zephron")):
        shutil.copyfile(os.path.join(HERE, "www", "zephron", name), os.path.join(www, "zephron", name))
    for cgi in ("zpinput.cgi", "zpcount.cgi"):
        dest = os.path.join(www, "zephron", "cgi-bin", cgi)
        shutil.copyfile(os.path.join(cgi_dir, cgi), dest + ".new")
        os.chmod(dest + ".new", 0o755)
        os.replace(dest + ".new", dest)
    return ftp, www, data


def kept_password(root):
    """A random password made at the first start and kept (readable by the owner only), so the
    game's settings stay valid from one start to the next."""
    path = os.path.join(root, "ftp-password")
    try:
        with open(path) as f:
            kept = f.read().strip()
            if kept:
                return kept
    except FileNotFoundError:
        pass
    password = secrets.token_urlsafe(12)
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w") as f:
        f.write(password + "\n")
    return password


def port_is_free(host, port):
    with socket.socket() as s:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            s.bind((host, port))
            return True
        except OSError:
            return False


def free_port(host):
    with socket.socket() as s:
        s.bind((host, 0))
        return s.getsockname()[1]


def lighttpd_config(root, www, ftp, data, listen, port):
    q = lambda s: '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'
    env = {
        "ZEPHRON_INTAKE_DIR": os.path.join(ftp, "zephron", "cgi-bin", "rpyin"),
        "ZEPHRON_PAGES_DIR": os.path.join(www, "zephron"),
        "ZEPHRON_RANKING_DB": os.path.join(data, "ranking.sqlite"),
        "ZEPHRON_NOTICES_DIR": os.path.join(ftp, "kougif"),
    }
    lines = [
        'server.modules = ("mod_access", "mod_setenv", "mod_cgi")',
        "server.document-root = " + q(www),
        "server.bind = " + q(listen),
        "server.port = %d" % port,
        "server.errorlog = " + q(os.path.join(root, "lighttpd-error.log")),
        'index-file.names = ("index.html")',
        # The pages are replaced at every submission: never serve one from a cached stat.
        'server.stat-cache-engine = "disable"',
        'mimetype.assign = (".html" => "text/html; charset=utf-8", ".css" => "text/css", '
        '".gif" => "image/gif", ".txt" => "text/plain; charset=utf-8")',
        'static-file.exclude-extensions = (".cgi")',
        # Only the two programs run, and only from the script folder.
        '$HTTP["url"] =~ "^/zephron/cgi-bin/(zpinput|zpcount)\\.cgi$" {',
        '  cgi.assign = (".cgi" => "")',
        "  setenv.add-environment = (" + ", ".join(q(k) + " => " + q(v) for k, v in env.items()) + ")",
        '} else $HTTP["url"] =~ "^/zephron/cgi-bin/" {',
        '  url.access-deny = ("")',
        "}",
        'url.access-deny = ("~", ".sqlite")',
    ]
    path = os.path.join(root, "lighttpd.conf")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path, env


def wait_for_port(host, port, seconds=10.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            with socket.create_connection((host, port), timeout=0.2):
                return True
        except OSError:
            time.sleep(0.05)
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True)
    parser.add_argument("--cgi-dir", required=True, help="folder of the built zpinput.cgi and zpcount.cgi")
    parser.add_argument("--listen", default="127.0.0.1")
    parser.add_argument("--ftp-port", type=int, default=2121)
    parser.add_argument("--http-port", type=int, default=8080)
    parser.add_argument("--settings", help="also write the settings into this file")
    args = parser.parse_args()

    root = os.path.realpath(args.root)
    os.makedirs(root, exist_ok=True)
    ftp, www, data = lay_out(root, os.path.realpath(args.cgi_dir))
    user = os.environ.get("ZEPHRON_FTP_USER") or "zephron"
    password = os.environ.get("ZEPHRON_FTP_PASSWORD") or kept_password(root)

    http_port = args.http_port or free_port(args.listen)
    if not port_is_free(args.listen, http_port):
        sys.exit("zephron_server: the web port %s:%d is taken" % (args.listen, http_port))
    config, cgi_env = lighttpd_config(root, www, ftp, data, args.listen, http_port)
    pages = subprocess.run([os.path.join(www, "zephron", "cgi-bin", "zpinput.cgi"), "--regenerate-pages"],
                           env=dict(os.environ, **cgi_env))
    if pages.returncode != 0:
        sys.exit("zephron_server: the ranking pages could not be written")
    web = subprocess.Popen(["/usr/sbin/lighttpd", "-D", "-f", config])

    def stop(*_, status=0):
        web.terminate()
        try:
            web.wait(5)
        except subprocess.TimeoutExpired:
            web.kill()
        sys.exit(status)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    if not wait_for_port(args.listen, http_port) or web.poll() is not None:
        print("zephron_server: the web server did not start on %s:%d (port taken?), see %s"
              % (args.listen, http_port, os.path.join(root, "lighttpd-error.log")), file=sys.stderr)
        stop(status=1)

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, ftp, perm="el")
    upload_folders = {}
    for folder, pattern in UPLOAD_NAMES.items():
        path = os.path.join(ftp, folder)
        # Upload only: no listing, no download, no delete, no rename.
        authorizer.override_perm(user, path, perm="ew", recursive=False)
        upload_folders[path] = pattern
    # After the upload folders: the first override that covers a path decides.
    for folder in READ_ONLY:
        authorizer.override_perm(user, os.path.join(ftp, folder), perm="elr", recursive=True)
    handler = make_handler(ftp, upload_folders)
    handler.authorizer = authorizer
    try:
        server = FTPServer((args.listen, args.ftp_port), handler)
    except OSError as err:
        print("zephron_server: the FTP server did not start on %s:%d: %s" % (args.listen, args.ftp_port, err),
              file=sys.stderr)
        stop(status=1)
    ftp_port = server.socket.getsockname()[1]

    host = args.listen
    web_base = "http://%s:%d/" % (host, http_port)
    settings = [("host", host), ("port", str(ftp_port)), ("user", user), ("password", password),
                ("web", web_base)]
    text = "\n".join("%s=%s" % kv for kv in settings) + "\n"
    if args.settings:
        with open(args.settings + ".tmp", "w") as f:
            f.write(text)
        os.replace(args.settings + ".tmp", args.settings)
    print("ザルバト ranking server: FTP %s:%d, web %s" % (host, ftp_port, web_base))
    print("Put these lines into ftp.ini in the game's program folder:")
    print(text)
    print("or set the environment:")
    print("ZEPHRON_FTP_HOST=%s ZEPHRON_FTP_PORT=%d ZEPHRON_FTP_USER=%s ZEPHRON_FTP_PASSWORD=%s "
          "ZEPHRON_WEB_BASE=%s" % (host, ftp_port, user, password, web_base))
    print("Ranking pages: %szephron/zprlev1.html … zprlevx.html; notice counts: %szephron/cgi-bin/zpcount.cgi"
          % (web_base, web_base))
    print("Ctrl-C stops the server.", flush=True)
    try:
        server.serve_forever()
    finally:
        stop()


if __name__ == "__main__":
    main()
