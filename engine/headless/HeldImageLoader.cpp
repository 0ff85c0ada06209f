/*
 * Queues picture requests and completes them one at a time, on demand. Loading only stores the
 * request; releasing and failing both go through completeNext, which removes the oldest one and
 * calls its completion.
 */
#include "engine/headless/HeldImageLoader.h"

#include <utility>

#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"

namespace engine {

void HeldImageLoader::load(const std::string& name, Completion completion) {
    requests_.push_back(Request{name, std::move(completion)});
}

std::vector<std::string> HeldImageLoader::pendingNames() const {
    std::vector<std::string> names;
    for (const Request& request : requests_) {
        names.push_back(request.name);
    }
    return names;
}

bool HeldImageLoader::releaseNext() {
    return completeNext(true);
}

bool HeldImageLoader::failNext() {
    return completeNext(false);
}

int HeldImageLoader::releaseAll() {
    int released = 0;
    // A completion that always loads another picture would keep this loop running forever.
    while (releaseNext()) {
        ++released;
    }
    return released;
}

bool HeldImageLoader::completeNext(bool succeed) {
    if (requests_.empty()) {
        return false;
    }
    // Taken off first: the completion may ask for the next picture.
    Request request = std::move(requests_.front());
    requests_.pop_front();
    Texture* texture = nullptr;
    if (succeed) {
        // The cache is asked only now, not when the request was queued, and not at all for a
        // forced failure.
        texture = TextureCache::getInstance().addImage(request.name);
        if (texture->isPlaceholder()) {
            texture = nullptr;
        }
    }
    if (request.completion) {
        request.completion(texture);
    }
    return true;
}

}  // namespace engine
