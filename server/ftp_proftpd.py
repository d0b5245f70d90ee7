"""The FTP side on Debian's ProFTPD (proftpd-core): a forking C server that enforces the
folder rules itself.

    upload folders   STOR only; the game's names (PathAllowFilter); at most 4 KB
                     (MaxStoreFileSize, the refused file removed); never over an existing file
                     (AllowOverwrite off); no resumed transfer (REST refused); no listing,
                     download, rename or delete
    everything else  read only
One account from a password file of the deployment (AuthUserFile), locked into the deployment's
FTP folder (DefaultRoot), sessions run as an unprivileged user. ProFTPD must be started as root
for that lock; start() says so otherwise."""
import os
import pwd
import grp
import subprocess

PROFTPD = "/usr/sbin/proftpd"


def available():
    return os.path.exists(PROFTPD) and os.geteuid() == 0


def _hashed(password):
    # SHA-512 crypt, as the system's own password files; the password goes through a pipe, never argv.
    out = subprocess.run(["openssl", "passwd", "-6", "-stdin"], input=password + "\n", capture_output=True,
                         text=True, check=True)
    return out.stdout.strip()


def _quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def config_text(root, ftp, listen, port, upload_names, largest, session_user):
    run = os.path.join(root, "run")
    lines = [
        'ServerName "zephron"',
        'ServerIdent on "zephron ranking server"',
        "ServerType standalone",
        "DefaultServer on",
        "Port %d" % port,
        "DefaultAddress " + listen,
        "SocketBindTight on",
        "UseIPv6 off",
        "User " + session_user[0],
        "Group " + session_user[1],
        "PidFile " + _quoted(os.path.join(run, "proftpd.pid")),
        "ScoreboardFile " + _quoted(os.path.join(run, "proftpd.scoreboard")),
        "SystemLog " + _quoted(os.path.join(root, "proftpd.log")),
        "TransferLog none",
        "WtmpLog off",
        # Nothing between a player and the answer: no reverse lookups, no login delay.
        "UseReverseDNS off",
        "DelayEngine off",
        "AuthPAM off",
        "LangEngine off",
        # One process per session; every player of a busy evening at once.
        "MaxInstances 1000",
        "TimeoutLogin 30",
        "TimeoutIdle 60",
        "TimeoutNoTransfer 60",
        "TimeoutStalled 30",
        "AuthOrder mod_auth_file.c",
        "AuthUserFile " + _quoted(os.path.join(root, "ftp-passwd")),
        "RequireValidShell off",
        "DefaultRoot ~",
        "Umask 022",
        "AllowOverwrite off",
        "AllowStoreRestart off",
        "DeleteAbortedStores on",
        "<Directory %s>" % _quoted(ftp),
        "  <Limit WRITE SITE_CHMOD>",
        "    DenyAll",
        "  </Limit>",
        "</Directory>",
    ]
    for folder, pattern in upload_names.items():
        lines += [
            "<Directory %s>" % _quoted(os.path.join(ftp, folder)),
            "  MaxStoreFileSize %d B" % largest,
            # An upload is written under a hidden name and given its own only when complete, so
            # a refused or broken one (a REST before it, a cut connection) never holds the name.
            "  HiddenStores on",
            "  PathAllowFilter " + _quoted(pattern),
            "  <Limit ALL>",
            "    DenyAll",
            "  </Limit>",
            "  <Limit LIST NLST MLSD MLST STAT RETR>",
            "    DenyAll",
            "  </Limit>",
            "  <Limit CWD XCWD PWD XPWD CDUP XCUP STOR>",
            "    AllowAll",
            "  </Limit>",
            "</Directory>",
        ]
    return "\n".join(lines) + "\n"


def prepare(root, ftp, listen, port, user, password, upload_names, largest):
    """Writes the password file and the configuration (both readable by the owner only) and
    gives the upload folders to the session user. Returns the configuration's path."""
    session = pwd.getpwnam("nobody")
    # Sessions run as nobody: every folder on the way to the FTP folder must let it pass.
    folder = ftp
    while folder != os.path.dirname(folder):
        if not os.stat(folder).st_mode & 0o001:
            raise SystemExit("zephron_server: %s must be searchable by others (chmod o+x) for the FTP sessions"
                             % folder)
        folder = os.path.dirname(folder)
    group = grp.getgrgid(session.pw_gid).gr_name
    os.makedirs(os.path.join(root, "run"), exist_ok=True)
    for folder in upload_names:
        os.chown(os.path.join(ftp, folder), session.pw_uid, session.pw_gid)
        os.chmod(os.path.join(ftp, folder), 0o755)
    entry = "%s:%s:%d:%d::%s:/bin/false\n" % (user, _hashed(password), session.pw_uid, session.pw_gid, ftp)
    for name, text in [("ftp-passwd", entry),
                       ("proftpd.conf", config_text(root, ftp, listen, port, upload_names, largest,
                                                    (session.pw_name, group)))]:
        path = os.path.join(root, name)
        fd = os.open(path + ".new", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(fd, "w") as f:
            f.write(text)
        os.replace(path + ".new", path)
    return os.path.join(root, "proftpd.conf")


def start(config):
    """ProFTPD in the foreground of its own process (stopped with terminate())."""
    return subprocess.Popen([PROFTPD, "--nodaemon", "--config", config], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
