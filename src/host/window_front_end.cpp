// The window front end (SDL2): the PC's frame in a window with the monitor's aspect,
// keys from the host keyboard, the beep as a short tone.
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/front_end.h"
#include "host/present_pacer.h"
#include "host/sharp_scale.h"
#include "host/window_keys.h"
#include "pc/display.h"
#include "pc/dos_host.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace host {
namespace {

using steady = std::chrono::steady_clock;

constexpr int beep_hertz = 800;
constexpr int beep_milliseconds = 150;
constexpr int audio_rate = 44100;

// SIGINT (Ctrl-C in the terminal that started the window) is the PC's Ctrl-Break; a
// second one ends the process at once, should the program not come back to its keys.
volatile sig_atomic_t interrupted = 0;
void on_interrupt(int) { interrupted = 1; }

bool environment_set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool graphical_display_set() { return environment_set("DISPLAY") || environment_set("WAYLAND_DISPLAY"); }

class WindowFrontEnd final : public FrontEnd {
  public:
    ~WindowFrontEnd() override { finish(); }

    bool start(const HostOptions& options, std::string& error) override {
        // Installed before SDL starts, so that SDL leaves SIGINT alone (it still turns
        // SIGTERM into a close of the window).
        struct sigaction action {};
        action.sa_handler = on_interrupt;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        // Without a display SDL may still start on another video driver and run the
        // program where nobody sees it; a driver the user names is taken at its word.
        if (!graphical_display_set() && !environment_set("SDL_VIDEODRIVER")) {
            error =
                "--display=window: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                "use --display=terminal or --display=none";
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        square_pixels_ = options.square_pixels;
        scale_ = options.scale;
        // Hidden until the first frame has given it its size and place.
        window_ = SDL_CreateWindow("Lumora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        // No vsync: a present that waits for the monitor would hold up the program's drawing.
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, 0) : nullptr;
        if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            finish_video();
            return false;
        }
        SDL_StartTextInput();
        started_ = true;
        present(true);
        SDL_ShowWindow(window_);
        return true;
    }

    void service(std::deque<uint16_t>& keys) override {
        if (interrupted) {
            interrupted = 0;
            keys.push_back(pc::ctrl_break_key);
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event, keys);
        present(false);
    }

    void wait_for_input(int milliseconds) override {
        present(false);
        SDL_WaitEventTimeout(nullptr, milliseconds);
    }

    bool has_keyboard() const override { return true; }

    void beep() override {
        // The sound device is opened at the first beep, so runs that never beep never touch it.
        if (!audio_tried_) {
            audio_tried_ = true;
            open_audio();
        }
        if (audio_ == 0) return;
        // Beeps asked for faster than they sound are dropped rather than queued for ever.
        if (SDL_GetQueuedAudioSize(audio_) > audio_rate * sizeof(int16_t) / 2) return;
        std::vector<int16_t> tone(audio_rate * beep_milliseconds / 1000);
        int half_period = audio_rate / beep_hertz / 2;
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = (i / half_period) % 2 ? -4000 : 4000;
        SDL_QueueAudio(audio_, tone.data(), Uint32(tone.size() * sizeof(int16_t)));
        SDL_PauseAudioDevice(audio_, 0);
    }

    void finish() override {
        if (!started_) return;
        started_ = false;
        if (audio_) {
            // Let a last beep finish.
            for (int i = 0; i < 30 && SDL_GetQueuedAudioSize(audio_) > 0; ++i) SDL_Delay(10);
            SDL_CloseAudioDevice(audio_);
            audio_ = 0;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        SDL_StopTextInput();
        finish_video();
        signal(SIGINT, SIG_DFL);
    }

  private:
    void finish_video() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (prescaled_) SDL_DestroyTexture(prescaled_);
        prescaled_ = nullptr;
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void open_audio() {
        // Sound libraries complain on stderr when a machine has no sound card; a beep
        // that cannot sound is not worth a message, so they speak to /dev/null meanwhile.
        int saved_stderr = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (saved_stderr >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{};
            want.freq = audio_rate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 1024;
            audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            if (audio_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);  // no sound: beeps are silent
        }
        if (saved_stderr >= 0 && null >= 0) dup2(saved_stderr, STDERR_FILENO);
        if (null >= 0) close(null);
        if (saved_stderr >= 0) close(saved_stderr);
    }

    void handle(const SDL_Event& event, std::deque<uint16_t>& keys) {
        switch (event.type) {
            case SDL_QUIT:
                // Closing the window ends the run as a normal exit.
                throw pc::ProgramExit{0};
            case SDL_KEYDOWN: {
                uint16_t word = 0;
                WindowKey kind = window_key(event.key.keysym.sym, event.key.keysym.mod, word);
                suppress_text_ = kind != WindowKey::text;
                // A held key repeats only when the program has caught up, so that it does
                // not run on by itself after the key is let go.
                repeat_held_ = event.key.repeat && !keys.empty();
                if (kind == WindowKey::word && !repeat_held_) keys.push_back(word);
                if (kind == WindowKey::host && !event.key.repeat) toggle_fullscreen();
                break;
            }
            case SDL_TEXTINPUT:
                if (!suppress_text_ && !repeat_held_)
                    for (uint16_t word : window_text_keys(event.text.text)) keys.push_back(word);
                suppress_text_ = false;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_EXPOSED)
                    redraw_ = true;
                break;
            default:
                break;
        }
    }

    void toggle_fullscreen() {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        redraw_ = true;
    }

    // The picture's size as the monitor shows it: 320x200 and 640x350 become 4:3.
    void shown_size(const pc::Frame& frame, int& width, int& height) const {
        width = frame.width;
        height = frame.height;
        if (!square_pixels_ && frame.display_aspect > 0)
            height = int(std::lround(width / frame.display_aspect));
    }

    // A new mode: the window takes the largest whole scale that fits 90% of the desktop,
    // or --scale when that fits the desktop, else the largest whole scale that does (a
    // picture larger than the desktop is shrunk to it), and is centred on it.
    void fit_window(const pc::Frame& frame) {
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) return;
        int width = 0, height = 0;
        shown_size(frame, width, height);
        SDL_Rect usable{0, 0, 1024, 768};
        SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable);
        int scale = scale_ > 0 ? scale_ : std::min(usable.w * 9 / 10 / width, usable.h * 9 / 10 / height);
        scale = std::max(1, std::min(scale, std::min(usable.w / width, usable.h / height)));
        int w = width * scale, h = height * scale;
        if (w > usable.w || h > usable.h) {
            double shrink = std::min(double(usable.w) / width, double(usable.h) / height);
            w = int(width * shrink);
            h = int(height * shrink);
        }
        SDL_SetWindowSize(window_, w, h);
        SDL_SetWindowPosition(window_, usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2);
    }

    // "NAME - Lumora" while a picture is shown, the name of the file the program read it
    // from; "Lumora" on text screens (the browser, menus).
    void update_title() {
        pc::TextScreen screen;
        std::string title = "Lumora";
        std::string file = pc::dos_last_opened_file();
        if (!file.empty() && !pc::display_text_screen(screen))
            title = std::filesystem::path(file).filename().string() + " - Lumora";
        if (title != title_) {
            title_ = title;
            SDL_SetWindowTitle(window_, title.c_str());
        }
    }

    // `texture` made or remade at width x height.
    SDL_Texture* texture_of_size(SDL_Texture*& texture, int& texture_w, int& texture_h, int width,
                                 int height) {
        if (texture && texture_w == width && texture_h == height) return texture;
        if (texture) SDL_DestroyTexture(texture);
        texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        texture_w = width;
        texture_h = height;
        return texture;
    }

    void present(bool now) {
        if (!started_) return;
        uint64_t generation = pc::display_generation();
        auto time = steady::now();
        if (generation == last_generation_ && !redraw_) return;
        if (!now && !pacer_.due(time)) return;
        last_generation_ = generation;
        redraw_ = false;
        pc::Frame frame;
        pc::display_render(frame);
        if (frame.width <= 0 || frame.height <= 0 ||
            frame.pixels.size() < size_t(frame.width) * frame.height) {
            frame.width = 640;
            frame.height = 400;
            frame.pixels.assign(size_t(frame.width) * frame.height, 0);
        }
        if (frame.width != texture_width_ || frame.height != texture_height_ ||
            frame.display_aspect != aspect_) {
            aspect_ = frame.display_aspect;
            fit_window(frame);
        }
        update_title();
        if (!texture_of_size(texture_, texture_width_, texture_height_, frame.width, frame.height)) return;
        int output_width = 0, output_height = 0;
        SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
        int width = 0, height = 0;
        shown_size(frame, width, height);
        // Largest size with the picture's aspect that fits; whole multiples with --scale.
        double fit = std::min(double(output_width) / width, double(output_height) / height);
        if (scale_ > 0) fit = std::max(1.0, std::floor(fit));
        SDL_Rect target{0, 0, int(width * fit), int(height * fit)};
        target.x = (output_width - target.w) / 2;
        target.y = (output_height - target.h) / 2;
        // Whole scales by pixel repetition; otherwise repeated to the largest whole multiple
        // that fits and filtered only for the fraction left.
        Prescale prescale = sharp_prescale(frame.width, frame.height, target.w, target.h);
        SDL_Texture* shown = texture_;
        if (prescale.exact || (prescale.x == 1 && prescale.y == 1)) {
            SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.width * int(sizeof(uint32_t)));
            SDL_SetTextureScaleMode(texture_, prescale.exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        } else {
            int w = frame.width * prescale.x, h = frame.height * prescale.y;
            shown = texture_of_size(prescaled_, prescaled_width_, prescaled_height_, w, h);
            if (!shown) return;
            std::vector<uint32_t> pixels =
                repeat_pixels(frame.pixels, frame.width, frame.height, prescale.x, prescale.y);
            SDL_UpdateTexture(shown, nullptr, pixels.data(), w * int(sizeof(uint32_t)));
            SDL_SetTextureScaleMode(shown, SDL_ScaleModeLinear);
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, shown, nullptr, &target);
        SDL_RenderPresent(renderer_);
        pacer_.shown(time);
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* prescaled_ = nullptr;
    int prescaled_width_ = 0, prescaled_height_ = 0;
    std::string title_;
    SDL_AudioDeviceID audio_ = 0;
    int texture_width_ = 0, texture_height_ = 0;
    double aspect_ = 0;
    bool square_pixels_ = false;
    int scale_ = 0;
    bool started_ = false;
    bool audio_tried_ = false;
    bool redraw_ = true;
    bool suppress_text_ = false;
    bool repeat_held_ = false;
    uint64_t last_generation_ = ~uint64_t{0};
    PresentPacer pacer_;
};

}  // namespace

std::unique_ptr<FrontEnd> make_window_front_end() { return std::make_unique<WindowFrontEnd>(); }

bool window_available() {
    if (!graphical_display_set()) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

}  // namespace host
