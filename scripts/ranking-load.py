#!/usr/bin/python3
"""Load on the ranking server, on this machine's loopback only: the production path (ProFTPD,
zpinput resident through FastCGI) beside the earlier one (pyftpdlib, zpinput as CGI), with the
SQLite store and with a throw-away PostgreSQL server.

    scripts/ranking-load.py --build build [--paths new,old] [--stores sqlite,postgresql]
                            [--burst 200] [--runs 3] [--parallel 20] [--sequential 400]
                            [--intake-only 3000] [--timeout 60]

For every path and store, on a fresh server each time:
  burst       BURST game-like clients at once (active-mode FTP: login, the .RPY and the .DAT,
              then the intake's address over HTTP, as the game and the browser do), RUNS times;
  parallel    SEQUENTIAL game-like submissions by PARALLEL clients, one after another each;
  intake-only INTAKE_ONLY submissions whose files are already in the upload folder, sent to the
              intake over HTTP by 8 clients (keep-alive).
After each run the store's count is compared with the accepted answers. Every client gives up
after TIMEOUT seconds; counts are capped, so a run is bounded in time. Needs root (ProFTPD and
the PostgreSQL server as "nobody").
"""
import argparse
import ftplib
import http.client
import os
import pwd
import secrets
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RPYIN = "/zephron/cgi-bin/rpyin/"
ACCEPTED = "ランキングに登録しました"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Postgres:
    """A throw-away PostgreSQL server in a temporary folder, on a loopback port."""

    def __init__(self):
        bins = [os.path.join("/usr/lib/postgresql", v, "bin") for v in sorted(os.listdir("/usr/lib/postgresql"))]
        self.bin = bins[-1]
        self.folder = tempfile.mkdtemp(prefix="zephron-load-pg-")
        nobody = pwd.getpwnam("nobody")
        os.chown(self.folder, nobody.pw_uid, nobody.pw_gid)
        self.run_as = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if os.geteuid() == 0 else []
        self.port = free_port()
        data = os.path.join(self.folder, "data")
        subprocess.run(self.run_as + [os.path.join(self.bin, "initdb"), "-D", data, "-U", "zephron", "--auth=trust",
                                      "-E", "UTF8", "--no-locale", "--no-sync"], check=True, capture_output=True)
        # Durable commits as a real deployment has them (fsync stays on).
        subprocess.run(self.run_as + [os.path.join(self.bin, "pg_ctl"), "-D", data, "-l",
                                      os.path.join(self.folder, "log"), "-w", "-t", "60", "-o",
                                      "-c listen_addresses=127.0.0.1 -p %d -k %s -c max_connections=300"
                                      % (self.port, self.folder), "start"], check=True, capture_output=True)
        self.data = data
        self.databases = 0

    def fresh(self):
        self.databases += 1
        name = "load%d" % self.databases
        self.sql("postgres", "CREATE DATABASE " + name)
        return self.conninfo(name)

    def conninfo(self, name):
        return "host=127.0.0.1 port=%d dbname=%s user=zephron" % (self.port, name)

    def sql(self, database, statement):
        out = subprocess.run(["psql", self.conninfo(database), "-Atc", statement], check=True, capture_output=True,
                             text=True)
        return out.stdout.strip()

    def stop(self):
        subprocess.run(self.run_as + [os.path.join(self.bin, "pg_ctl"), "-D", self.data, "-m", "fast", "-w", "stop"],
                       capture_output=True)
        shutil.rmtree(self.folder, ignore_errors=True)


class Server:
    """server/zephron_server.py in a temporary folder on free loopback ports."""

    def __init__(self, build, ftp, intake, conninfo):
        self.folder = tempfile.mkdtemp(prefix="zephron-load-")
        os.chmod(self.folder, 0o755)  # the FTP sessions run as nobody
        self.password = secrets.token_urlsafe(12)
        self.conninfo = conninfo
        settings = os.path.join(self.folder, "settings")
        env = dict(os.environ, ZEPHRON_FTP_PASSWORD=self.password)
        if conninfo:
            env["ZEPHRON_RANKING_PG"] = conninfo
        self.process = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(ROOT, "server", "zephron_server.py"), "--root",
             os.path.join(self.folder, "deploy"), "--cgi-dir", os.path.join(build, "server", "intake"),
             "--ftp-port", "0", "--http-port", "0", "--ftp", ftp, "--intake", intake, "--settings", settings],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 60
        while not os.path.exists(settings):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError("the server did not start (%s, %s)" % (ftp, intake))
            time.sleep(0.05)
        with open(settings) as f:
            self.settings = dict(line.strip().split("=", 1) for line in f if "=" in line)
        self.ftp_port = int(self.settings["port"])
        self.http_port = int(self.settings["web"].rsplit(":", 1)[1].strip("/"))
        self.uploads = os.path.join(self.folder, "deploy", "ftp", "zephron", "cgi-bin", "rpyin")

    def stored(self, postgres):
        if self.conninfo:
            return int(postgres.sql(self.conninfo.split("dbname=")[1].split()[0], "SELECT count(*) FROM submissions"))
        with sqlite3.connect(os.path.join(self.folder, "deploy", "data", "ranking.sqlite")) as db:
            return db.execute("SELECT count(*) FROM submissions").fetchone()[0]

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(15)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.folder, ignore_errors=True)


def make_submissions(build, user, count, folder, seed):
    subprocess.run([os.path.join(build, "bench", "make_submissions"), user, "3", str(count), "1000", str(seed),
                    folder], check=True, capture_output=True)
    return ["%s_3_%d" % (user, 1000 + i) for i in range(count)]


def intake_path(base):
    user, level, serial = base.split("_")
    return "/zephron/cgi-bin/zpinput.cgi?userid=%s&level=%s&serial=%s" % (user, level, serial)


def game_like(server, files, base, timeout):
    """One player's submission as the game makes it. Returns "accepted", "refused" or "stalled"."""
    try:
        ftp = ftplib.FTP()
        ftp.connect("127.0.0.1", server.ftp_port, timeout=timeout)
        ftp.login(server.settings["user"], server.password)
        ftp.set_pasv(False)  # the game's FTP is active mode
        for ext in (".RPY", ".DAT"):
            with open(os.path.join(files, base + ext), "rb") as f:
                ftp.storbinary("STOR " + RPYIN + base + ext, f)
        ftp.quit()
        web = http.client.HTTPConnection("127.0.0.1", server.http_port, timeout=timeout)
        web.request("GET", intake_path(base))
        answer = web.getresponse()
        body = answer.read().decode("utf-8", "replace")
        web.close()
        return "accepted" if answer.status == 200 and ACCEPTED in body else "refused"
    except (OSError, EOFError, ftplib.Error):
        return "stalled"


def run_clients(jobs, workers):
    """Runs jobs (callables) on `workers` threads released at one moment; returns results, seconds."""
    results = [None] * len(jobs)
    start = threading.Barrier(workers + 1)
    lock = threading.Lock()
    pending = list(range(len(jobs)))

    def worker():
        start.wait()
        while True:
            with lock:
                if not pending:
                    return
                i = pending.pop()
            results[i] = jobs[i]()

    threads = [threading.Thread(target=worker) for _ in range(workers)]
    for t in threads:
        t.start()
    start.wait()
    began = time.monotonic()
    for t in threads:
        t.join()
    return results, time.monotonic() - began


def intake_only(server, bases, clients, timeout):
    def one_client(share):
        web = http.client.HTTPConnection("127.0.0.1", server.http_port, timeout=timeout)
        accepted = 0
        for base in share:
            try:
                web.request("GET", intake_path(base))
                answer = web.getresponse()
                accepted += answer.status == 200 and ACCEPTED in answer.read().decode("utf-8", "replace")
            except (OSError, http.client.HTTPException):
                web.close()
                web = http.client.HTTPConnection("127.0.0.1", server.http_port, timeout=timeout)
        web.close()
        return accepted

    shares = [bases[i::clients] for i in range(clients)]
    results, seconds = run_clients([lambda s=s: one_client(s) for s in shares], clients)
    return sum(results), seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--paths", default="new,old")
    parser.add_argument("--stores", default="sqlite,postgresql")
    parser.add_argument("--burst", type=int, default=200)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--parallel", type=int, default=20)
    parser.add_argument("--sequential", type=int, default=400)
    parser.add_argument("--intake-only", type=int, default=3000)
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()
    # Stopped from outside, it still stops its servers and removes its folders.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    # Bounded: at most a few thousand submissions of each kind and 500 clients at once.
    args.burst = min(args.burst, 500)
    args.sequential = min(args.sequential, 5000)
    args.intake_only = min(args.intake_only, 8000)
    build = os.path.realpath(args.build)
    paths = {"new": ("proftpd", "fastcgi"), "old": ("pyftpdlib", "cgi")}
    stores = args.stores.split(",")
    postgres = Postgres() if "postgresql" in stores else None
    work = tempfile.mkdtemp(prefix="zephron-load-games-")
    users = iter("ld%04d" % i for i in range(10000))
    print("| Path | Store | Run | Clients | Accepted | Stalled | Refused | Stored | Seconds | Per second |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    try:
        for path in args.paths.split(","):
            ftp, intake = paths[path]
            for store in stores:
                def fresh_server():
                    return Server(build, ftp, intake, postgres.fresh() if store == "postgresql" else "")

                def report(run, clients, results, seconds, stored):
                    accepted = results.count("accepted") if isinstance(results, list) else results
                    stalled = results.count("stalled") if isinstance(results, list) else 0
                    refused = (len(results) if isinstance(results, list) else clients) - accepted - stalled
                    print("| %s (%s, %s) | %s | %s | %d | %d | %d | %d | %d%s | %.1f | %.0f |"
                          % (path, ftp, intake, store, run, clients, accepted, stalled, refused, stored,
                             "" if stored == accepted else " (!)", seconds, accepted / seconds), flush=True)

                for run in range(1, args.runs + 1):
                    files = os.path.join(work, "burst-%s-%s-%d" % (path, store, run))
                    bases = make_submissions(build, next(users), args.burst, files, run)
                    server = fresh_server()
                    try:
                        results, seconds = run_clients(
                            [lambda b=b: game_like(server, files, b, args.timeout) for b in bases], args.burst)
                        report("burst %d" % run, args.burst, results, seconds, server.stored(postgres))
                    finally:
                        server.stop()

                files = os.path.join(work, "parallel-%s-%s" % (path, store))
                bases = make_submissions(build, next(users), args.sequential, files, 99)
                server = fresh_server()
                try:
                    results, seconds = run_clients(
                        [lambda b=b: game_like(server, files, b, args.timeout) for b in bases], args.parallel)
                    report("game-like, %d in parallel" % args.parallel, len(bases), results, seconds,
                           server.stored(postgres))
                    # The intake alone: the uploads put in place, then only the intake's address.
                    bases = make_submissions(build, next(users), args.intake_only, server.uploads, 7)
                    before = server.stored(postgres)
                    accepted, seconds = intake_only(server, bases, 8, args.timeout)
                    report("intake only, 8 clients", len(bases), accepted, seconds, server.stored(postgres) - before)
                finally:
                    server.stop()
    finally:
        shutil.rmtree(work, ignore_errors=True)
        if postgres:
            postgres.stop()


if __name__ == "__main__":
    main()
