#!/usr/bin/python3
"""The game's ranking server: FTP (Debian's ProFTPD, or python3-pyftpdlib without root) and
HTTP (Debian's lighttpd running zpinput resident through FastCGI, or as a CGI script) over one
deployment folder.

    zephron_server.py --root DIR --cgi-dir BUILD/server/intake [--listen 127.0.0.1]
                      [--ftp-port 2121] [--http-port 8080] [--settings FILE]
                      [--ftp proftpd|pyftpdlib] [--intake fastcgi|cgi]

The folder DIR holds:
    ftp/zephron/pitfile/         op.dat and pitcher files (read only over FTP)
    ftp/zephron/cgi-bin/rpyin/   the intake folder (upload only)
    ftp/kougif/                  1.gif 2.gif 3.gif url.txt kou.txt (read only)
    ftp/kougif/count*/           view and click markers (upload only)
    www/zephron/                 koukoku.html, cgi-bin/zpinput.cgi, zpcount.cgi (the ranking
                                 pages zprlev*.html are made by zpinput at each request)
    data/ranking.sqlite          the ranking, unless ZEPHRON_RANKING_PG names a PostgreSQL one
The FTP account is ZEPHRON_FTP_USER (default "zephron") with the password ZEPHRON_FTP_PASSWORD;
without one a random password is made at the first start and kept in DIR/ftp-password. A port of 0 takes a free port.
The settings for the game are printed (the password only by where it is), and with --settings
also written as "key=value" lines into a file of mode 0600.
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
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ftp_proftpd  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

# What may be uploaded where: the names the game uses, nothing else, and no file over a few KB.
# POSIX extended expressions (ProFTPD's PathAllowFilter, matched against the path as sent);
# Python's re reads them the same way.
SUBMISSION_NAME = r"(^|/)[A-Za-z0-9]{6}_([1-9]|10)_[1-9][0-9]{3}[.](RPY|DAT)$"
MARKER_NAME = r"(^|/)[0-9]{1,7}[.]dat$"
UPLOAD_NAMES = {
    "zephron/cgi-bin/rpyin": SUBMISSION_NAME,
    "kougif/count": MARKER_NAME,
    "kougif/count01": MARKER_NAME,
    "kougif/count02": MARKER_NAME,
    "kougif/count03": MARKER_NAME,
}
LARGEST_UPLOAD = 4096
# The ranking site's addresses that the ranking program makes from the store (page_names.h): the
# level pages and their further pages, every game's page and replay file, every player's page.
SITE_PAGES = r"zprlev[1-9x](?:-[1-9][0-9]*)?\.html|game[1-9][0-9]*\.(?:html|rpy)|player[1-9][0-9]*\.html"
# The game's pictures on the site's pages: the pitcher and the batter of the title bar.
SITE_PICTURES = {"pitcher.png": "pitcher_wht_0@2x.png", "batter.png": "batter_wht_3@2x.png"}
READ_ONLY = ["zephron/pitfile", "kougif"]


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
    # Pages written by earlier versions would never be served again: the program makes them now.
    for name in os.listdir(os.path.join(www, "zephron")):
        if re.fullmatch(r"zprlev[1-9x]\.html", name):
            os.unlink(os.path.join(www, "zephron", name))
    for name in os.listdir(os.path.join(HERE, "www", "zephron")):
        shutil.copyfile(os.path.join(HERE, "www", "zephron", name), os.path.join(www, "zephron", name))
    os.makedirs(os.path.join(www, "zephron", "img"), exist_ok=True)
    for name, picture in SITE_PICTURES.items():
        shutil.copyfile(os.path.join(HERE, "..", "assets", "pictures", picture),
                        os.path.join(www, "zephron", "img", name))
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


def intake_environment(ftp, data, store):
    """What the ranking program reads: the upload folder and the ranking (a SQLite file, or a
    PostgreSQL connection string that names a passfile rather than holding a password)."""
    env = {"ZEPHRON_INTAKE_DIR": os.path.join(ftp, "zephron", "cgi-bin", "rpyin")}
    if store.get("postgres"):
        env["ZEPHRON_RANKING_PG"] = store["postgres"]
    else:
        env["ZEPHRON_RANKING_DB"] = os.path.join(data, "ranking.sqlite")
    return env


def lighttpd_config(root, www, ftp, data, listen, port, store, intake, sockets):
    q = lambda s: '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'
    env = intake_environment(ftp, data, store)
    count_env = {"ZEPHRON_NOTICES_DIR": os.path.join(ftp, "kougif")}
    program = os.path.join(www, "zephron", "cgi-bin", "zpinput.cgi")
    env_text = lambda e: "(" + ", ".join(q(k) + " => " + q(v) for k, v in e.items()) + ")"
    lines = [
        'server.modules = ("mod_access", "mod_rewrite", "mod_setenv", "mod_cgi", "mod_fastcgi")',
        "server.document-root = " + q(www),
        "server.bind = " + q(listen),
        "server.port = %d" % port,
        "server.errorlog = " + q(os.path.join(root, "lighttpd-error.log")),
        # Many players at once: far more than the default of connections in flight.
        "server.max-connections = 1024",
        "server.max-fds = 4096",
        'index-file.names = ("index.html")',
        'mimetype.assign = (".html" => "text/html; charset=utf-8", ".css" => "text/css", '
        '".gif" => "image/gif", ".png" => "image/png", ".txt" => "text/plain; charset=utf-8")',
        'static-file.exclude-extensions = (".cgi")',
        # The site's pages are made by the ranking program from the store at each request.
        'url.rewrite-once = ("^/zephron/(' + SITE_PAGES + ')(\\?.*)?$" => "/zephron/cgi-bin/zpinput.cgi/$1")',
        # Only the two programs run, and only from the script folder.
        '$HTTP["url"] =~ "^/zephron/cgi-bin/zpinput\\.cgi(/(?:' + SITE_PAGES + '))?$" {',
    ]
    if intake == "fastcgi":
        lines += [
            '  fastcgi.server = ("/zephron/cgi-bin/zpinput.cgi" => ((',
            "    \"bin-path\" => " + q(program) + ",",
            "    \"socket\" => " + q(os.path.join(sockets, "zpinput.socket")) + ",",
            # One resident process per core and one more for the time one waits on the disk.
            '    "max-procs" => %d,' % ((os.cpu_count() or 1) + 1),
            "    \"bin-environment\" => " + env_text(env) + ",",
            '    "bin-copy-environment" => ("PATH", "LANG"),',
            '    "check-local" => "disable",',
            "  )))",
        ]
    else:
        lines += ['  cgi.assign = (".cgi" => "")', "  setenv.add-environment = " + env_text(env)]
    lines += [
        '} else $HTTP["url"] =~ "^/zephron/cgi-bin/zpcount\\.cgi$" {',
        '  cgi.assign = (".cgi" => "")',
        "  setenv.add-environment = " + env_text(count_env),
        '} else $HTTP["url"] =~ "^/zephron/cgi-bin/" {',
        '  url.access-deny = ("")',
        "}",
        'url.access-deny = ("~", ".sqlite")',
    ]
    path = os.path.join(root, "lighttpd.conf")
    # It may name the store's passfile: readable by the owner only.
    fd = os.open(path + ".new", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(path + ".new", path)
    return path


def wait_for_port(host, port, seconds=10.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            with socket.create_connection((host, port), timeout=0.2):
                return True
        except OSError:
            time.sleep(0.05)
    return False


def write_private(path, text):
    """A file readable by its owner only, replaced as a whole."""
    fd = os.open(path + ".new", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w") as f:
        f.write(text)
    os.chmod(path + ".new", 0o600)
    os.replace(path + ".new", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True)
    parser.add_argument("--cgi-dir", required=True, help="folder of the built zpinput.cgi and zpcount.cgi")
    parser.add_argument("--listen", default="127.0.0.1")
    parser.add_argument("--ftp-port", type=int, default=2121)
    parser.add_argument("--http-port", type=int, default=8080)
    parser.add_argument("--ftp", choices=["proftpd", "pyftpdlib"],
                        help="FTP server (default: proftpd when started as root, else pyftpdlib)")
    parser.add_argument("--intake", choices=["fastcgi", "cgi"], default="fastcgi",
                        help="run zpinput resident (FastCGI, default) or once per request (CGI)")
    parser.add_argument("--settings", help="also write the game's settings into this file (mode 0600)")
    args = parser.parse_args()

    root = os.path.realpath(args.root)
    os.makedirs(root, exist_ok=True)
    ftp, www, data = lay_out(root, os.path.realpath(args.cgi_dir))
    user = os.environ.get("ZEPHRON_FTP_USER") or "zephron"
    password = os.environ.get("ZEPHRON_FTP_PASSWORD") or kept_password(root)
    # A shared PostgreSQL ranking: a libpq connection string without the password (give it a
    # passfile=… of mode 0600); otherwise the SQLite file in DIR/data.
    store = {"postgres": os.environ.get("ZEPHRON_RANKING_PG", "")}
    ftp_kind = args.ftp or ("proftpd" if ftp_proftpd.available() else "pyftpdlib")
    if ftp_kind == "proftpd" and not ftp_proftpd.available():
        sys.exit("zephron_server: ProFTPD needs /usr/sbin/proftpd and root (to lock each session into %s)" % ftp)

    http_port = args.http_port or free_port(args.listen)
    if not port_is_free(args.listen, http_port):
        sys.exit("zephron_server: the web port %s:%d is taken" % (args.listen, http_port))
    # The FastCGI sockets: a short private folder of their own, as a socket's path is short.
    sockets = tempfile.mkdtemp(prefix="zephron-")
    config = lighttpd_config(root, www, ftp, data, args.listen, http_port, store, args.intake, sockets)
    children = [lambda: shutil.rmtree(sockets, ignore_errors=True)]

    def stop(*_, status=0):
        for child in reversed(children):
            child()
        sys.exit(status)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    def stop_process(process):
        def stopper():
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
        return stopper

    web = subprocess.Popen(["/usr/sbin/lighttpd", "-D", "-f", config])
    children.append(stop_process(web))
    if not wait_for_port(args.listen, http_port) or web.poll() is not None:
        print("zephron_server: the web server did not start on %s:%d (port taken?), see %s"
              % (args.listen, http_port, os.path.join(root, "lighttpd-error.log")), file=sys.stderr)
        stop(status=1)

    if ftp_kind == "proftpd":
        ftp_port = args.ftp_port or free_port(args.listen)
        if not port_is_free(args.listen, ftp_port):
            print("zephron_server: the FTP port %s:%d is taken" % (args.listen, ftp_port), file=sys.stderr)
            stop(status=1)
        ftp_config = ftp_proftpd.prepare(root, ftp, args.listen, ftp_port, user, password, UPLOAD_NAMES,
                                         LARGEST_UPLOAD)
        daemon = ftp_proftpd.start(ftp_config)
        children.append(stop_process(daemon))
        if not wait_for_port(args.listen, ftp_port) or daemon.poll() is not None:
            print("zephron_server: ProFTPD did not start on %s:%d, see %s"
                  % (args.listen, ftp_port, os.path.join(root, "proftpd.log")), file=sys.stderr)
            stop(status=1)
    else:
        import ftp_pyftpdlib
        try:
            ftp_port, close = ftp_pyftpdlib.start(ftp, args.listen, args.ftp_port, user, password, UPLOAD_NAMES,
                                                  READ_ONLY, LARGEST_UPLOAD)
        except OSError as err:
            print("zephron_server: the FTP server did not start on %s:%d: %s" % (args.listen, args.ftp_port, err),
                  file=sys.stderr)
            stop(status=1)
        children.append(close)

    host = args.listen
    web_base = "http://%s:%d/" % (host, http_port)
    settings = [("host", host), ("port", str(ftp_port)), ("user", user), ("password", password),
                ("web", web_base)]
    text = "\n".join("%s=%s" % kv for kv in settings) + "\n"
    password_file = os.path.join(root, "ftp-password")
    if args.settings:
        write_private(args.settings, text)
    print("ザルバト ranking server: FTP %s:%d (%s), web %s (zpinput as %s, ranking in %s)"
          % (host, ftp_port, ftp_kind, web_base, args.intake, "PostgreSQL" if store["postgres"] else "SQLite"))
    print("Put these lines into ftp.ini in the game's program folder (keep it chmod 600):")
    print("\n".join("%s=%s" % kv for kv in settings if kv[0] != "password"))
    if args.settings:
        print("password=…  (the whole file, password included, is in %s)" % args.settings)
    elif not os.environ.get("ZEPHRON_FTP_PASSWORD"):
        print("password=…  (in %s)" % password_file)
    else:
        print("password=…  (the one given in ZEPHRON_FTP_PASSWORD)")
    print("Ranking pages: %szephron/zprlev1.html … zprlevx.html; notice counts: %szephron/cgi-bin/zpcount.cgi"
          % (web_base, web_base))
    print("Ctrl-C stops the server.", flush=True)
    while True:
        signal.pause()


if __name__ == "__main__":
    main()
