#include "pc/port_sinks.h"

#include <array>

#include "pc/port_devices.h"

namespace pc {
namespace {

struct Attachment {
    PortSink sink;
    PortTalkBack talk_back;
    bool failed = false;
};

std::array<Attachment, 5> attachments;

}  // namespace

// Sinks belong to the host and survive a reboot.
void set_port_sink(PortDevice device, PortSink sink) {
    Attachment& a = attachments[size_t(device)];
    a.sink = std::move(sink);
    a.failed = false;
}

void set_port_talk_back(PortDevice device, PortTalkBack talk_back) {
    attachments[size_t(device)].talk_back = std::move(talk_back);
}

bool port_attached(PortDevice device) {
    const Attachment& a = attachments[size_t(device)];
    return a.sink && !a.failed;
}

void port_sink_send(PortDevice device, uint8_t value) {
    Attachment& a = attachments[size_t(device)];
    if (!a.sink || a.failed) return;
    // A device that could not take a byte is gone for the rest of the run.
    if (!a.sink(value)) a.failed = true;
}

int port_talk_back(PortDevice device) {
    Attachment& a = attachments[size_t(device)];
    if (!a.talk_back || a.failed) return -1;
    return a.talk_back();
}

}  // namespace pc
