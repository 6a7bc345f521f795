#include "host/port_sink_files.h"

#include <csignal>
#include <cstdio>
#include <memory>

#include "host/pages/page_printer.h"
#include "pc/port_sinks.h"

namespace host {
namespace {

struct OpenSink {
    FILE* file = nullptr;
    bool piped = false;
    std::shared_ptr<pages::PagePrinter> printer;  // pages:NAME
};

constexpr const char pages_prefix[] = "pages:";

OpenSink sinks[5];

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
            pc::set_port_sink(static_cast<pc::PortDevice>(i),
                              [printer = open.printer](uint8_t byte) { printer->put(byte); });
            continue;
        }
        open.piped = sink[0] == '|';
        // A command that ends early must not kill the run with SIGPIPE.
        if (open.piped) std::signal(SIGPIPE, SIG_IGN);
        open.file = open.piped ? popen(sink.c_str() + 1, "w") : std::fopen(sink.c_str(), "wb");
        if (!open.file) {
            error = std::string("--") + port_names[i] + ": cannot " + (open.piped ? "start " : "write ") +
                    (open.piped ? sink.substr(1) : sink);
            return false;
        }
        FILE* file = open.file;
        pc::set_port_sink(static_cast<pc::PortDevice>(i), [file](uint8_t byte) { std::fputc(byte, file); });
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
        pc::set_port_sink(static_cast<pc::PortDevice>(i), nullptr);
        if (open.piped)
            pclose(open.file);
        else
            std::fclose(open.file);
        open = OpenSink{};
    }
}

}  // namespace host
