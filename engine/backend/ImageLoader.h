#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class Texture;

// Where the texture cache sends its background loads. A loader completes every request it takes, once,
// on the frame's thread and never from inside `load`: with the texture, or with none when the picture
// could not be had.
class ImageLoader {
public:
    using Completion = std::function<void(Texture*)>;

    virtual ~ImageLoader() = default;
    virtual void load(const std::string& name, Completion completion) = 0;
    // Requests not yet completed.
    virtual std::size_t pendingCount() const = 0;
};

}  // namespace engine
