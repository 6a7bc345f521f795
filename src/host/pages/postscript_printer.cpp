/*
 * Passes the program's PostScript, as it arrives, to two Ghostscript child processes at once: one
 * draws grey PNG pages and one writes a PDF. The constructor checks that gs is on PATH, builds
 * both argument lists and forks each child through start, which leaves a pipe to the child's
 * standard input in its Process. step writes every byte to each pipe still open and reports all of
 * them used, so the command stream never holds any back. finish and the destructor close the pipes
 * and reap the children through end, which records a message for each child that did not exit with
 * status 0.
 */
#include "host/pages/postscript_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace host::pages {
namespace {

constexpr int preview_dpi = 300;

// Ghostscript reads % in an output name as a page-number format.
std::string escape_percent(const std::string& name) {
    // Doubles each percent sign so the base name reaches Ghostscript literally, for example "a%b"
    // becomes "a%%b", leaving the appended %d as the only page-number format.
    std::string out;
    for (char c : name) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

}  // namespace

bool ghostscript_available() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // Walks the colon-separated entries. Using <= also lets the pass after a trailing colon run.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // An empty entry stands for the current directory: for PATH "/usr/bin:" the second pass
        // has start and end both 9 and checks "./gs".
        const std::string candidate = (end > start ? dirs.substr(start, end - start) : ".") + "/gs";
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

PostScriptPrinter::PostScriptPrinter(const std::string& base_name, Paper paper, std::string& error)
    : PrinterLanguage(paper, [](const PrintedPage&) {}) {
    if (!ghostscript_available()) {
        error = "PostScript pages need Ghostscript (gs), which was not found";
        return;
    }
    // A program that stops reading must not end the run.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string name = escape_percent(base_name);
    const std::string paper_size = std::string("-sPAPERSIZE=") + paper.name;
    const std::vector<std::string> common = {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", paper_size};
    std::vector<std::string> png = common;
    // The PNG pages are numbered through -%d, and the final "-" makes Ghostscript read the program
    // from its standard input.
    png.insert(png.end(), {"-sDEVICE=pnggray", "-r" + std::to_string(preview_dpi), "-sOutputFile=" + name + "-%d.png", "-"});
    std::vector<std::string> pdf = common;
    pdf.insert(pdf.end(), {"-sDEVICE=pdfwrite", "-sOutputFile=" + name + ".pdf", "-"});
    // These names appear only in failure messages, with N standing for the page number.
    png_.what = base_name + "-N.png";
    pdf_.what = base_name + ".pdf";
    // If the PNG process fails to start, the PDF one is never started; a child that did start is
    // still closed and reaped by end.
    if (!start(png_, png) || !start(pdf_, pdf)) error = "cannot start Ghostscript (gs)";
}

// end does nothing a second time, since finish leaves input and pid at -1.
PostScriptPrinter::~PostScriptPrinter() {
    end(png_);
    end(pdf_);
}

bool PostScriptPrinter::start(Process& p, const std::vector<std::string>& arguments) {
    int fds[2];
    // Close-on-exec, so that one Ghostscript never holds the other's input open.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // The child reads the pipe as its standard input; both pipe ends are then closed so only
        // descriptor 0 refers to it.
        dup2(fds[0], 0);
        close(fds[0]);
        close(fds[1]);
        // Ghostscript's own chatter would land on the program's screen.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp("gs", argv.data());
        // If exec fails, the child exits with 127, which end later reports as a failure.
        _exit(127);
    }
    // The parent keeps only the write end; once the child exits, writes then fail instead of
    // filling a pipe nobody reads.
    close(fds[0]);
    p.pid = pid;
    p.input = fds[1];
    return true;
}

void PostScriptPrinter::end(Process& p) {
    // Closing the input is Ghostscript's end of file; it finishes its last page and exits, so this
    // must come before waitpid.
    if (p.input >= 0) close(p.input);
    p.input = -1;
    if (p.pid <= 0) return;
    int status = 0;
    waitpid(p.pid, &status, 0);
    p.pid = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        messages_.push_back("Ghostscript could not make " + p.what + " from the PostScript received");
}

Step PostScriptPrinter::step(const uint8_t* bytes, size_t n) {
    for (Process* p : {&png_, &pdf_}) {
        size_t done = 0;
        // Loops because write may take only part of the bytes.
        while (p->input >= 0 && done < n) {
            const ssize_t w = write(p->input, bytes + done, n - done);
            // With SIGPIPE ignored, writing to a child that has exited returns -1 rather than
            // ending the run; the pipe is closed so later steps skip that process.
            if (w <= 0) {
                close(p->input);  // Ghostscript has stopped; its status tells why at the end
                p->input = -1;
                break;
            }
            done += size_t(w);
        }
    }
    // Every byte counts as used, so CommandStream passes each byte on as soon as it arrives.
    return {n, 0};
}

void PostScriptPrinter::finish() {
    end(png_);
    end(pdf_);
}

}  // namespace host::pages
