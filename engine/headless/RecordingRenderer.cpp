#include "engine/headless/RecordingRenderer.h"

namespace engine {

void RecordingRenderer::beginFrame() {
    clear();
}

void RecordingRenderer::endFrame() {
    ++frameCount_;
}

void RecordingRenderer::drawTriangles(const TriangleDraw& draw) {
    Call& call = nextCall();
    call.type = CallType::Triangles;
    call.info = draw.info;
    call.texture = draw.texture;
    call.firstVertex = vertices_.size();
    call.vertexCount = draw.vertices.size();
    call.firstIndex = indices_.size();
    call.indexCount = draw.indices.size();
    call.text.clear();
    call.fontFile.clear();
    vertices_.insert(vertices_.end(), draw.vertices.begin(), draw.vertices.end());
    indices_.insert(indices_.end(), draw.indices.begin(), draw.indices.end());
}

void RecordingRenderer::drawText(const TextDraw& draw) {
    Call& call = nextCall();
    call.type = CallType::Text;
    call.info = draw.info;
    call.texture = nullptr;
    call.firstVertex = vertices_.size();
    call.vertexCount = 0;
    call.firstIndex = indices_.size();
    call.indexCount = 0;
    call.text = draw.text;
    call.fontFile = draw.fontFile;
    call.fontSize = draw.fontSize;
    call.box = draw.box;
    call.hAlignment = draw.hAlignment;
    call.vAlignment = draw.vAlignment;
    call.textColor = draw.color;
    call.nodeToWindow = draw.nodeToWindow;
}

void RecordingRenderer::clear() {
    callCount_ = 0;
    vertices_.clear();
    indices_.clear();
}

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

std::span<const Vertex> RecordingRenderer::vertices(const Call& call) const {
    return {vertices_.data() + call.firstVertex, call.vertexCount};
}

std::span<const int> RecordingRenderer::indices(const Call& call) const {
    return {indices_.data() + call.firstIndex, call.indexCount};
}

RecordingRenderer::Call& RecordingRenderer::nextCall() {
    if (callCount_ == calls_.size()) {
        calls_.emplace_back();
    }
    return calls_[callCount_++];
}

}  // namespace engine
