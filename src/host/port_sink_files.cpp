// The host ends of the ports. A file sink is written in binary; a "|command" sink starts
// the command through the shell with the port's bytes on its standard input. For a serial
// port the command's standard output comes back to the port as what the device sends
// (a printer's XON/XOFF); for a printer port it goes to our standard output.
#include "host/port_sink_files.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>

#include "host/pages/page_printer.h"
#include "pc/port_sinks.h"

namespace host {
namespace {

struct OpenSink {
    FILE* file = nullptr;
    pid_t command = -1;  // the piped command, or -1
    int talk_back = -1;  // read end of the command's standard output (serial ports)
    std::shared_ptr<pages::PagePrinter> printer;  // pages:NAME
};

constexpr const char pages_prefix[] = "pages:";

OpenSink sinks[5];

bool is_serial(int port) { return port >= 3; }

// Starts `command` with a pipe on its standard input (and, with talk_back, another on its
// standard output, read without waiting).
bool start_command(const std::string& command, bool talk_back, OpenSink& open) {
    int input[2], output[2] = {-1, -1};
    if (pipe(input) != 0) return false;
    if (talk_back && pipe(output) != 0) {
        close(input[0]);
        close(input[1]);
        return false;
    }
    pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {input[0], input[1], output[0], output[1]})
            if (fd >= 0) close(fd);
        return false;
    }
    if (pid == 0) {
        dup2(input[0], STDIN_FILENO);
        if (talk_back) dup2(output[1], STDOUT_FILENO);
        for (int fd : {input[0], input[1], output[0], output[1]})
            if (fd >= 0) close(fd);
        std::signal(SIGPIPE, SIG_DFL);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    fcntl(input[1], F_SETFD, FD_CLOEXEC);
    open.file = fdopen(input[1], "wb");
    open.command = pid;
    if (talk_back) {
        close(output[1]);
        fcntl(output[0], F_SETFL, fcntl(output[0], F_GETFL) | O_NONBLOCK);
        fcntl(output[0], F_SETFD, FD_CLOEXEC);
        open.talk_back = output[0];
    }
    return open.file != nullptr;
}

}  // namespace

bool open_port_sinks(const HostOptions& options, std::string& error) {
    for (int i = 0; i < 5; ++i) {
        const std::string& sink = options.port_sinks[i];
        if (sink.empty()) continue;
        OpenSink& open = sinks[i];
        if (sink.rfind(pages_prefix, 0) == 0) {
            pages::PageSinkSettings settings;
            if (!pages::parse_page_sink(sink.substr(sizeof pages_prefix - 1), settings, error)) {
                error = std::string("--") + port_names[i] + ": " + error;
                return false;
            }
            open.printer = std::make_shared<pages::PagePrinter>(settings);
            pc::set_port_sink(static_cast<pc::PortDevice>(i), [printer = open.printer](uint8_t byte) {
                printer->put(byte);
                return true;
            });
            continue;
        }
        bool piped = sink[0] == '|';
        // A command that ends early must not kill the run with SIGPIPE: the write fails
        // instead, and the port then has nothing attached.
        if (piped) std::signal(SIGPIPE, SIG_IGN);
        bool opened = piped ? start_command(sink.substr(1), is_serial(i), open)
                            : (open.file = std::fopen(sink.c_str(), "wb")) != nullptr;
        if (!opened) {
            error = std::string("--") + port_names[i] + ": cannot " + (piped ? "start " : "write ") +
                    (piped ? sink.substr(1) : sink);
            return false;
        }
        FILE* file = open.file;
        auto device = static_cast<pc::PortDevice>(i);
        pc::set_port_sink(device, [file](uint8_t byte) { return std::fputc(byte, file) != EOF; });
        if (open.talk_back >= 0) {
            int fd = open.talk_back;
            pc::set_port_talk_back(device, [fd]() {
                uint8_t byte = 0;
                return read(fd, &byte, 1) == 1 ? int(byte) : -1;
            });
        }
    }
    return true;
}

void close_port_sinks() {
    for (int i = 0; i < 5; ++i) {
        OpenSink& open = sinks[i];
        if (open.printer) {
            pc::set_port_sink(static_cast<pc::PortDevice>(i), nullptr);
            open.printer->close();
            for (const std::string& message : open.printer->messages())
                std::fprintf(stderr, "lumora: --%s: %s\n", port_names[i], message.c_str());
            open = OpenSink{};
            continue;
        }
        if (!open.file) continue;
        auto device = static_cast<pc::PortDevice>(i);
        pc::set_port_sink(device, nullptr);
        pc::set_port_talk_back(device, nullptr);
        std::fclose(open.file);
        if (open.talk_back >= 0) close(open.talk_back);
        if (open.command > 0) {
            int status = 0;
            while (waitpid(open.command, &status, 0) < 0 && errno == EINTR) {
            }
        }
        open = OpenSink{};
    }
}

}  // namespace host
