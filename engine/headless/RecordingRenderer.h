#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/Renderer.h"

namespace engine {

class Texture;

// Keeps a list of the draw calls of the current frame, in drawing order, so
// that tests can check what would be on screen. `beginFrame` starts a new
// list; calls made outside a frame add to the current one. A node's own
// shapes are kept as shapes (not as triangles), and each change of the line
// width is a call of its own, of kind "LineWidth".
class RecordingRenderer : public Renderer {
public:
    enum class CallType { Triangles, Text, Shape, LineWidth };

    struct Call {
        CallType type = CallType::Triangles;
        DrawInfo info;
        // Triangle calls: the texture (none for flat colour) and the ranges into vertices() and indices().
        const Texture* texture = nullptr;
        std::size_t firstVertex = 0;
        std::size_t vertexCount = 0;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
        // Text calls.
        std::string text;
        std::string fontFile;
        float fontSize = 0.0f;
        Size box;
        TextHAlignment hAlignment = TextHAlignment::Left;
        TextVAlignment vAlignment = TextVAlignment::Top;
        Color4B textColor;
        // Text and shape calls.
        AffineTransform nodeToWindow;
        // Shape calls: the type, the two corners or ends in window points, the colour as given.
        ShapeType shapeType = ShapeType::SolidRect;
        Vec2 from;
        Vec2 to;
        Color4F shapeColor;
        // Shape calls: the width outlines and lines were drawn at; line-width calls: the new width.
        float lineWidth = 1.0f;
    };

    void beginFrame() override;
    void endFrame() override;
    void drawTriangles(const TriangleDraw& draw) override;
    void drawText(const TextDraw& draw) override;
    void drawShape(const ShapeDraw& draw) override;
    void setLineWidth(float width) override;
    // Forgets the current list.
    void clear();

    std::span<const Call> calls() const { return {calls_.data(), callCount_}; }
    std::size_t size() const { return callCount_; }
    // How many frames have ended.
    unsigned getFrameCount() const { return frameCount_; }

    // Pointers into the list stay valid until the next draw call or frame.
    // The first call of this kind and name, or none.
    const Call* find(std::string_view kind, std::string_view name) const;
    // The first call of this kind, or none.
    const Call* find(std::string_view kind) const;
    // Every call of this kind (and name, when one is given), in drawing order.
    std::vector<const Call*> findAll(std::string_view kind, std::string_view name = {}) const;
    // "kind:name" of every call, in drawing order: a whole frame's layout at a glance.
    std::vector<std::string> drawOrder() const;

    std::span<const Vertex> vertices(const Call& call) const;
    std::span<const int> indices(const Call& call) const;

private:
    // Reuses the slot left by an earlier frame, so that a steady frame does not allocate; starts
    // with no vertices, no indices and no text.
    Call& nextCall(CallType type);

    std::vector<Call> calls_;
    std::size_t callCount_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    unsigned frameCount_ = 0;
};

}  // namespace engine
