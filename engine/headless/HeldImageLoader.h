#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/backend/ImageLoader.h"

namespace engine {

// A background loader for tests that holds every request until the test lets it go, so that a test
// decides in which step each picture arrives, or that it never does. Requests complete oldest first.
class HeldImageLoader : public ImageLoader {
public:
    void load(const std::string& name, Completion completion) override;
    std::size_t pendingCount() const override { return requests_.size(); }

    // The names still held, oldest first.
    std::vector<std::string> pendingNames() const;
    // Completes the oldest request with the texture cache's picture of that name (none when the picture
    // is missing, as the real loader does). False when nothing is held.
    bool releaseNext();
    // Completes the oldest request with none, as for a picture that could not be read.
    bool failNext();
    // Releases requests until none is held, those made by the completions included; gives how many.
    int releaseAll();

private:
    struct Request {
        std::string name;
        Completion completion;
    };

    bool completeNext(bool succeed);

    std::deque<Request> requests_;
};

}  // namespace engine
