#pragma once

namespace orvex {

// The capture sound, played asynchronously; failures are silent.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void playCapture() = 0;
};

} // namespace orvex
