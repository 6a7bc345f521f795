// No screen and no keyboard: keys come only from the key script. What tests use.
#include <chrono>
#include <thread>

#include "host/front_end.h"

namespace host {
namespace {

class NoneFrontEnd final : public FrontEnd {
  public:
    bool start(const HostOptions&, std::string&) override { return true; }
    void service(std::deque<uint16_t>&) override {}
    void wait_for_input(int milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    bool has_keyboard() const override { return false; }
    void beep() override {}
    void finish() override {}
};

}  // namespace

std::unique_ptr<FrontEnd> make_none_front_end() { return std::make_unique<NoneFrontEnd>(); }

}  // namespace host
