// A throw-away PostgreSQL server for the store tests: Debian's initdb and pg_ctl, a data folder
// in a temporary folder, a loopback port, its socket in that folder; stopped and removed at the
// end. initdb refuses root, so as root the server runs as "nobody".
#pragma once

#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zephron::server::test {

class PostgresServer {
  public:
    // The constructor either starts a server and sets running_, or returns early with why_
    // explaining the failure. Anything made before an early return (the folder, and the stop
    // command once set) is still cleaned up by the destructor.
    PostgresServer() {
        namespace fs = std::filesystem;
        // An empty path means no versioned folder holds initdb, so the constructor stops before
        // creating anything on disk.
        const fs::path bin = findBin();
        if (bin.empty()) {
            why_ = "Debian's postgresql package is not installed (scripts/install-deps.sh installs it)";
            return;
        }
        // mkdtemp overwrites the six X characters in place, so after the call pattern holds the
        // created folder's name, which folder_ keeps.
        char pattern[] = "/tmp/zephron-pg-XXXXXX";
        if (!::mkdtemp(pattern)) {
            why_ = "no temporary folder";
            return;
        }
        folder_ = pattern;
        std::string runAs;
        // Under effective uid 0 the folder is handed to nobody, and runAs prefixes every later
        // initdb and pg_ctl command so they run as that user and can write there.
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
                why_ = "cannot hand the data folder to nobody";
                return;
            }
            runAs = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
        }
        // The port is picked before initdb. The same port_ is then passed to pg_ctl with -p and
        // used by connection().
        port_ = freePort();
        const std::string data = folder_ + "/data";
        const std::string log = folder_ + "/server.log";
        // The superuser is zephron and authentication is trust, so connection strings carry no
        // password. initdb's output goes to initdb.log, which is read back into why_ if initdb
        // fails.
        const std::string init = runAs + (bin / "initdb").string() + " -D " + data +
                                 " -U zephron --auth=trust -E UTF8 --no-locale --no-sync >" + folder_ +
                                 "/initdb.log 2>&1";
        if (std::system(init.c_str()) != 0) {
            why_ = "initdb failed: " + readFile(folder_ + "/initdb.log");
            return;
        }
        // fsync off: a test database is thrown away, its speed is not what is measured here.
        const std::string start = runAs + (bin / "pg_ctl").string() + " -D " + data + " -l " + log +
                                  " -w -t 60 -o \"-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) +
                                  " -k " + folder_ +
                                  " -c fsync=off -c max_connections=300\" start >/dev/null 2>&1";
        // -w -t 60 makes pg_ctl wait up to 60 seconds for the server to accept connections, so a
        // nonzero exit means it did not come up. -k puts the socket in the temporary folder.
        if (std::system(start.c_str()) != 0) {
            why_ = "the server did not start: " + readFile(log);
            return;
        }
        // stop_ is set only after a successful start, so the destructor runs pg_ctl stop only for
        // a server that started.
        stop_ = runAs + (bin / "pg_ctl").string() + " -D " + data + " -m fast -w stop >/dev/null 2>&1";
        running_ = true;
    }
    // The server is stopped before the folder is removed, because its data folder lives inside it.
    // Errors from remove_all go into ec and are dropped.
    ~PostgresServer() {
        if (!stop_.empty()) [[maybe_unused]]
            const int ignored = std::system(stop_.c_str());
        if (!folder_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
        }
    }
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    bool running() const { return running_; }
    const std::string& whyNot() const { return why_; }

    // A new empty database of this name; its connection string, or "" when it failed.
    std::string freshDatabase(const std::string& name) const {
        // CREATE DATABASE is issued from the built-in postgres database, because the new database
        // does not exist yet to connect to.
        PGconn* admin = PQconnectdb(connection("postgres").c_str());
        bool ok = PQstatus(admin) == CONNECTION_OK;
        if (ok) {
            PGresult* r = PQexec(admin, ("CREATE DATABASE " + name).c_str());
            ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        PQfinish(admin);
        // If the name already exists, CREATE DATABASE fails and the result is "" rather than a
        // connection to the old database.
        return ok ? connection(name) : std::string();
    }
    std::string connection(const std::string& database) const {
        return "host=127.0.0.1 port=" + std::to_string(port_) + " dbname=" + database + " user=zephron";
    }

  private:
    static std::filesystem::path findBin() {
        std::error_code ec;
        // With the error_code overload, a missing /usr/lib/postgresql gives an empty loop instead
        // of an exception. Directory order is unspecified, so with several versions installed, any
        // of them may be picked.
        for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
            if (std::filesystem::exists(version.path() / "bin" / "initdb"))
                return version.path() / "bin";
        return {};
    }
    // Binding to port 0 lets the kernel choose an unused loopback port, and getsockname reads it
    // back. The socket is closed so the server can bind that port. The result is 0 when bind or
    // getsockname fails.
    static int freePort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        int port = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), n) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }
    // Reads the whole file into a string; a file that cannot be opened gives "".
    static std::string readFile(const std::string& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string folder_;
    std::string stop_;
    std::string why_;
    int port_ = 0;
    bool running_ = false;
};

}  // namespace zephron::server::test
