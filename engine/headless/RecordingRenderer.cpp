/*
 * Records each draw call as an entry in one list, kept in slots that outlive the frame. A
 * recording method first takes an entry from `nextCall`, then fills in the fields of its own kind;
 * vertices and indices go into two shared arrays, of which an entry holds only its range. Ending a
 * frame leaves the list in place, so the queries work until the next `beginFrame` or `clear`.
 */
#include "engine/headless/RecordingRenderer.h"

namespace engine {

void RecordingRenderer::beginFrame() {
    clear();
}

void RecordingRenderer::endFrame() {
    ++frameCount_;
}

void RecordingRenderer::drawTriangles(const TriangleDraw& draw) {
    // Taken before the inserts below, because `nextCall` notes the present array sizes as the
    // start of this call's ranges: with 4 vertices already stored, `firstVertex` is 4.
    Call& call = nextCall(CallType::Triangles);
    call.info = draw.info;
    call.texture = draw.texture;
    call.vertexCount = draw.vertices.size();
    call.indexCount = draw.indices.size();
    vertices_.insert(vertices_.end(), draw.vertices.begin(), draw.vertices.end());
    // The indices are copied unshifted, so they belong with the span that `vertices(call)` gives,
    // not with the whole array.
    indices_.insert(indices_.end(), draw.indices.begin(), draw.indices.end());
}

void RecordingRenderer::drawText(const TextDraw& draw) {
    Call& call = nextCall(CallType::Text);
    call.info = draw.info;
    call.text = draw.text;
    call.fontFile = draw.fontFile;
    call.fontSize = draw.fontSize;
    call.box = draw.box;
    call.hAlignment = draw.hAlignment;
    call.vAlignment = draw.vAlignment;
    call.textColor = draw.color;
    call.nodeToWindow = draw.nodeToWindow;
}

void RecordingRenderer::drawShape(const ShapeDraw& draw) {
    Call& call = nextCall(CallType::Shape);
    call.info = draw.info;
    call.nodeToWindow = draw.nodeToWindow;
    call.shapeType = draw.type;
    call.from = draw.nodeToWindow.apply(draw.from);
    call.to = draw.nodeToWindow.apply(draw.to);
    call.shapeColor = draw.color;
    call.lineWidth = getLineWidth();
}

void RecordingRenderer::setLineWidth(float width) {
    Renderer::setLineWidth(width);
    Call& call = nextCall(CallType::LineWidth);
    // The slot may still hold the info of an earlier call, so it is replaced whole.
    call.info = DrawInfo{};
    call.info.kind = "LineWidth";
    call.lineWidth = getLineWidth();
}

void RecordingRenderer::clear() {
    callCount_ = 0;
    vertices_.clear();
    indices_.clear();
}

// An empty name here matches only calls whose name is empty, unlike in `findAll`, where it matches
// any.
const RecordingRenderer::Call* RecordingRenderer::find(std::string_view kind, std::string_view name) const {
    for (const Call& call : calls()) {
        if (call.info.kind == kind && call.info.name == name) {
            return &call;
        }
    }
    return nullptr;
}

const RecordingRenderer::Call* RecordingRenderer::find(std::string_view kind) const {
    for (const Call& call : calls()) {
        if (call.info.kind == kind) {
            return &call;
        }
    }
    return nullptr;
}

std::vector<const RecordingRenderer::Call*> RecordingRenderer::findAll(std::string_view kind,
                                                                       std::string_view name) const {
    std::vector<const Call*> found;
    for (const Call& call : calls()) {
        if (call.info.kind == kind && (name.empty() || call.info.name == name)) {
            found.push_back(&call);
        }
    }
    return found;
}

std::vector<std::string> RecordingRenderer::drawOrder() const {
    std::vector<std::string> order;
    order.reserve(callCount_);
    for (const Call& call : calls()) {
        order.push_back(call.info.kind + ":" + call.info.name);
    }
    return order;
}

// The call must belong to the current list: after `clear` its range no longer fits the arrays.
std::span<const Vertex> RecordingRenderer::vertices(const Call& call) const {
    return {vertices_.data() + call.firstVertex, call.vertexCount};
}

std::span<const int> RecordingRenderer::indices(const Call& call) const {
    return {indices_.data() + call.firstIndex, call.indexCount};
}

// Only the first `callCount_` slots are live. Fields not reset here keep what an earlier call
// left, so read `fontSize` or `lineWidth`, say, only on the kinds that set them. The reference
// lasts until the next recorded call, as growing `calls_` can move its slots.
RecordingRenderer::Call& RecordingRenderer::nextCall(CallType type) {
    if (callCount_ == calls_.size()) {
        calls_.emplace_back();
    }
    Call& call = calls_[callCount_++];
    call.type = type;
    call.texture = nullptr;
    call.firstVertex = vertices_.size();
    call.vertexCount = 0;
    call.firstIndex = indices_.size();
    call.indexCount = 0;
    call.text.clear();
    call.fontFile.clear();
    return call;
}

}  // namespace engine
