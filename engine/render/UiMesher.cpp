/*
 * Turns one canvas graphic into coloured, textured triangles appended to a UI layer. Add collects
 * the masks above the graphic, then hands its rectangle to the image, raw image or text path.
 * Those paths work in the graphic's local units and end in the Emitter, which projects each
 * polygon to target pixels, cuts it by the masks and appends it as a triangle fan. Consecutive
 * polygons with the same texture share a batch, so the order of calls is the drawing order.
 */
#include "engine/render/UiMesher.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

struct Point {
    Vector2 pos;  // local units first, target pixels after projection
    Vector2 uv;
    Color color;
};

using Polygon = std::vector<Point>;

// Position, texture coordinate and colour move by the same fraction, so a corner made by clipping
// shows what the uncut edge showed there.
Point Mix(const Point& a, const Point& b, float t) {
    return {a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t, Lerp(a.color, b.color, t)};
}

// Positive when p lies to the left of the line from a to b, negative to the right, zero on it. For
// a fixed edge the value grows with the distance from the line, which lets Clip use it to find
// crossings.
float Cross(const Vector2& a, const Vector2& b, const Vector2& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Keeps the part of the polygon inside a convex clip polygon (Sutherland-Hodgman).
Polygon Clip(Polygon poly, const std::array<Vector2, 4>& clip) {
    // The sum is twice the signed area of the clip. A square from (0,0) to (10,10) listed
    // counter-clockwise gives 200, and listed clockwise gives -200. The sign then flips the side
    // tests, so inside counts as positive for either winding, as when a mask is mirrored.
    float area = 0;
    for (int i = 0; i < 4; ++i) area += Cross({0, 0}, clip[static_cast<std::size_t>(i)], clip[static_cast<std::size_t>((i + 1) % 4)]);
    const float sign = area < 0 ? -1.f : 1.f;
    for (int e = 0; e < 4 && !poly.empty(); ++e) {
        const Vector2 a = clip[static_cast<std::size_t>(e)], b = clip[static_cast<std::size_t>((e + 1) % 4)];
        Polygon out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Point& p = poly[i];
            const Point& q = poly[(i + 1) % poly.size()];
            const float dp = Cross(a, b, p.pos) * sign, dq = Cross(a, b, q.pos) * sign;
            if (dp >= 0) out.push_back(p);
            // The edge crosses the clip line, so a corner is added at the crossing. With dp 30 and
            // dq -10, t is 30 / 40 = 0.75. One value is negative and the other is not, so the
            // divisor cannot be zero.
            if ((dp >= 0) != (dq >= 0)) out.push_back(Mix(p, q, dp / (dp - dq)));
        }
        poly = std::move(out);
    }
    return poly;
}

// Lives for one Add call: it holds references to the caller's projection, matrix and layer. The
// masks are in target pixels and must be filled in before the first polygon is emitted.
struct Emitter {
    const UiMesher::Project& project;
    const glm::mat4& toWorld;
    std::vector<std::array<Vector2, 4>> masks;
    UiLayer& out;

    Vector2 ToTarget(const Vector2& local) const {
        Vector4 w = toWorld * Vector4(local.x, local.y, 0, 1);
        return project(Vector3(w));
    }

    void Polygon(std::vector<Point> poly, const std::shared_ptr<Texture2D>& texture) {
        // Projection comes before clipping because the masks are already in target pixels.
        for (auto& p : poly) p.pos = ToTarget(p.pos);
        for (const auto& m : masks) poly = Clip(std::move(poly), m);
        // A polygon clipped away leaves before the batch step, so it neither opens an empty batch
        // nor splits a run.
        if (poly.size() < 3) return;
        // A model drawn after the last batch seals it: what follows starts a batch of its own.
        const bool sealed = !out.models.empty() && out.models.back().batch == out.batches.size();
        if (out.batches.empty() || out.batches.back().texture != texture || sealed)
            out.batches.push_back({texture, static_cast<std::uint32_t>(out.vertices.size()), 0});
        // A fan around the first point: four points give triangles 0 1 2 and 0 2 3, six vertices
        // in all. This needs a convex polygon, which clipping a convex one by convex masks
        // preserves.
        for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
            for (const Point* p : {&poly[0], &poly[i], &poly[i + 1]}) out.vertices.push_back({p->pos, p->uv, p->color});
            out.batches.back().count += 3;
        }
    }

    void Quad(const Rect& r, const Rect& uv, const Color& c, const std::shared_ptr<Texture2D>& texture) {
        // Slicing relies on this: a missing border gives cells of zero width or height, and they
        // drop out here.
        if (r.width <= 0 || r.height <= 0) return;
        Polygon({{{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, c},
                 {{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, c},
                 {{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c},
                 {{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, c}},
                texture);
    }
};

// The sprite's part of its texture, 0 .. 1.
Rect SpriteUv(const Sprite* sprite) {
    // Without a usable texture size the whole 0 .. 1 range is returned, which also keeps the
    // divisions below from dividing by zero.
    if (!sprite || !sprite->texture() || sprite->texture()->width() == 0 || sprite->texture()->height() == 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(sprite->texture()->width()), h = static_cast<float>(sprite->texture()->height());
    return {sprite->x / w, sprite->y / h, sprite->width / w, sprite->height / h};
}

// Shrinks the rectangle to the sprite's proportions and centres it. A square sprite in a 200 by
// 100 rectangle gets a width of 100 and moves 50 to the right. Sizes that are not positive return
// the rectangle as it is.
Rect FitAspect(const Rect& r, const Sprite* sprite) {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = sprite->width / sprite->height;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

float Along(const Rect& r, float t, bool vertical) { return vertical ? r.y + r.height * t : r.x + r.width * t; }

// The nine-slice grid of a bordered sprite over a rectangle: cell edges in local units and
// in the texture's 0 .. 1 space. Borders are in sprite pixels (100 canvas units a sprite
// unit) and shrink evenly where the rectangle is too small for both.
struct SliceGrid {
    float xs[4], ys[4], us[4], vs[4];
};

SliceGrid SliceGridOf(const Rect& r, const Sprite& s) {
    const Rect uv = SpriteUv(&s);
    // At 100 pixels per unit a border pixel is one canvas unit; at 50 a 10 pixel border covers 20
    // units.
    const float unit = s.pixelsPerUnit > 0 ? 100.f / s.pixelsPerUnit : 1.f;
    float l = s.border.x * unit, b = s.border.y * unit, rr = s.border.z * unit, t = s.border.w * unit;
    // Two borders of 30 on a width of 40 are scaled by 40 / 60 to 20 each, so they meet and the
    // middle column has no width. Without this the inner edges would cross.
    if (l + rr > r.width && l + rr > 0) {
        const float k = r.width / (l + rr);
        l *= k;
        rr *= k;
    }
    if (b + t > r.height && b + t > 0) {
        const float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    const float tw = s.texture() ? static_cast<float>(s.texture()->width()) : 1.f;
    const float th = s.texture() ? static_cast<float>(s.texture()->height()) : 1.f;
    // The texture edges use the unshrunk borders, so a border that had to shrink shows its whole
    // picture squeezed rather than cut.
    return {{r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()},
            {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()},
            {uv.xMin(), uv.xMin() + s.border.x / tw, uv.xMax() - s.border.z / tw, uv.xMax()},
            {uv.yMin(), uv.yMin() + s.border.y / th, uv.yMax() - s.border.w / th, uv.yMax()}};
}

// Needs an image with a sprite, which AddImage checks before calling.
void AddSliced(Emitter& e, const Rect& r, const Image& img, const Color& c, const std::shared_ptr<Texture2D>& tex) {
    const SliceGrid g = SliceGridOf(r, *img.sprite());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x)
            e.Quad(Rect::MinMax({g.xs[x], g.ys[y]}, {g.xs[x + 1], g.ys[y + 1]}), Rect::MinMax({g.us[x], g.vs[y]}, {g.us[x + 1], g.vs[y + 1]}),
                   c, tex);
    }
}

// Most tiles along one side of a cell; smaller tiles grow so that a tiny sprite over a
// large rectangle stays a bounded number of quads.
constexpr float kMaxTilesPerSide = 100;

// A tiled image: the sprite repeats at its own size (100 canvas units a sprite unit) from
// the lower-left corner, the last tile of each row and column cut to fit. With borders the
// corners stay as in slicing, the edges repeat along their length and the centre both ways.
void AddTiled(Emitter& e, const Rect& r, const Image& img, const Color& c, const std::shared_ptr<Texture2D>& tex) {
    const Sprite& s = *img.sprite();
    const SliceGrid g = SliceGridOf(r, s);
    const float unit = s.pixelsPerUnit > 0 ? 100.f / s.pixelsPerUnit : 1.f;
    // Size of the sprite's part between the borders, in canvas units. Without borders it is the
    // whole sprite, and the centre cell is the only one with any size.
    const float centreW = (s.width - s.border.x - s.border.z) * unit, centreH = (s.height - s.border.y - s.border.w) * unit;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const Rect cell = Rect::MinMax({g.xs[x], g.ys[y]}, {g.xs[x + 1], g.ys[y + 1]});
            if (cell.width <= 0 || cell.height <= 0) continue;
            // Only the middle column repeats across and only the middle row repeats upwards. Other
            // cells, and a sprite whose borders leave no centre, take one tile as large as the
            // cell.
            float tileW = x == 1 && centreW > 0 ? centreW : cell.width;
            float tileH = y == 1 && centreH > 0 ? centreH : cell.height;
            // A 1 unit tile over a 500 unit cell grows to 5 units, giving 100 tiles instead of
            // 500.
            tileW = std::max(tileW, cell.width / kMaxTilesPerSide);
            tileH = std::max(tileH, cell.height / kMaxTilesPerSide);
            // The small margin keeps rounding in the running sum from adding a sliver of a tile at
            // the far edge.
            for (float ty = cell.yMin(); ty < cell.yMax() - 1e-4f; ty += tileH) {
                const float h = std::min(tileH, cell.yMax() - ty);
                // The last tile is cut in the texture by the same share as on the canvas. Tiles of
                // 30 over 100 run 30, 30, 30, 10, and the last one shows the lowest third of the
                // tile's picture.
                const float v1 = g.vs[y] + (g.vs[y + 1] - g.vs[y]) * (h / tileH);
                for (float tx = cell.xMin(); tx < cell.xMax() - 1e-4f; tx += tileW) {
                    const float w = std::min(tileW, cell.xMax() - tx);
                    const float u1 = g.us[x] + (g.us[x + 1] - g.us[x]) * (w / tileW);
                    e.Quad({tx, ty, w, h}, Rect::MinMax({g.us[x], g.vs[y]}, {u1, v1}), c, tex);
                }
            }
        }
    }
}

// Where a ray from inside the unit square leaves it.
Vector2 Exit(const Vector2& from, const Vector2& dir) {
    // The nearest side ahead of the ray wins. From (0.5, 0.5) along (1, 0.5) the right side is at
    // t 0.5 and the top at 1, so the exit is (1, 0.75). An axis the ray hardly moves along is
    // skipped, since dividing by it would be meaningless.
    float t = 1e9f;
    if (dir.x > 1e-7f) t = std::min(t, (1 - from.x) / dir.x);
    if (dir.x < -1e-7f) t = std::min(t, -from.x / dir.x);
    if (dir.y > 1e-7f) t = std::min(t, (1 - from.y) / dir.y);
    if (dir.y < -1e-7f) t = std::min(t, -from.y / dir.y);
    return from + dir * std::max(0.f, t);
}

// The shown part of a radial fill as a fan in the unit square, from the fill's centre.
void AddRadial(Emitter& e, const Rect& r, const Image& img, const Color& c, const std::shared_ptr<Texture2D>& tex) {
    const Image::RadialFill fill = img.radialFill();
    const Vector2 center = fill.center;
    const float end = img.fillAmount() * fill.sweep;
    // Each corner the fill passes becomes a cut, so that every slice ends on a single side of the
    // square and one triangle covers it exactly. From a middle centre, starting towards the middle
    // of a side, half of a full turn passes two corners and gives three triangles.
    std::vector<float> angles{0, end};
    for (Vector2 corner : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        // A centre lying on a corner has no direction to that corner.
        if (glm::length(corner - center) < 1e-6f) continue;
        const float a = fill.AngleTo(corner);
        if (a > 0 && a < end) angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    const Rect uv = SpriteUv(img.sprite().get());
    // Maps the unit square onto the rectangle and the sprite's texture part alike, so the picture
    // stays in place while the fill changes.
    auto at = [&](const Vector2& p) {
        return Point{{r.x + r.width * p.x, r.y + r.height * p.y}, {uv.x + uv.width * p.x, uv.y + uv.height * p.y}, c};
    };
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        // Equal or nearly equal angles would give a triangle without area.
        if (angles[i + 1] - angles[i] < 1e-4f) continue;
        Vector2 p0 = Exit(center, fill.Direction(angles[i])), p1 = Exit(center, fill.Direction(angles[i + 1]));
        e.Polygon({at(center), at(p0), at(p1)}, tex);
    }
}

void AddImage(Emitter& e, const Image& img, const Rect& rect, const Color& c) {
    const std::shared_ptr<Texture2D> tex = img.sprite() ? img.sprite()->texture() : nullptr;
    const Sprite* s = img.sprite().get();
    const Rect uv = SpriteUv(s);
    // A sliced image whose sprite has no border goes on as a plain one. Sliced and tiled images
    // return before the aspect fit, so preserveAspect has no effect on them.
    if (img.type() == Image::Type::Sliced && s && s->border != Vector4(0)) {
        AddSliced(e, rect, img, c, tex);
        return;
    }
    if (img.type() == Image::Type::Tiled && s && s->width > 0 && s->height > 0) {
        AddTiled(e, rect, img, c, tex);
        return;
    }
    Rect r = img.preserveAspect() ? FitAspect(rect, s) : rect;
    if (img.type() != Image::Type::Filled || img.fillAmount() >= 1.f) {
        e.Quad(r, uv, c, tex);
        return;
    }
    const float f = img.fillAmount();
    if (f <= 0) return;
    if (img.fillMethod() == Image::FillMethod::Horizontal || img.fillMethod() == Image::FillMethod::Vertical) {
        const bool vertical = img.fillMethod() == Image::FillMethod::Vertical;
        // The shown span as fractions of the rectangle. A fill of 0.25 shows 0 .. 0.25, or 0.75 ..
        // 1 when the origin is 1. The texture part is cut by the same fractions, so the picture is
        // revealed rather than stretched.
        const float lo = img.fillOrigin() == 1 ? 1 - f : 0, hi = img.fillOrigin() == 1 ? 1 : f;
        Rect part = r, partUv = uv;
        if (vertical) {
            part = Rect::MinMax({r.xMin(), Along(r, lo, true)}, {r.xMax(), Along(r, hi, true)});
            partUv = Rect::MinMax({uv.xMin(), Along(uv, lo, true)}, {uv.xMax(), Along(uv, hi, true)});
        } else {
            part = Rect::MinMax({Along(r, lo, false), r.yMin()}, {Along(r, hi, false), r.yMax()});
            partUv = Rect::MinMax({Along(uv, lo, false), uv.yMin()}, {Along(uv, hi, false), uv.yMax()});
        }
        e.Quad(part, partUv, c, tex);
        return;
    }
    AddRadial(e, r, img, c, tex);
}

void AddText(Emitter& e, const Text& text, const Rect& r, const Color& base) {
    const std::shared_ptr<Font> font = text.font();
    if (!font) return;
    const float size = static_cast<float>(text.DrawnFontSize());
    if (size <= 0) return;
    // Pixels per local unit here, so glyphs are rasterised at the size they cover.
    const float ppu = std::max(0.05f, glm::length(e.ToTarget({1, 0}) - e.ToTarget({0, 0})));
    const std::u32string plain = DecodeUtf8(text.PlainText());
    const std::vector<TextStyle> styles = text.PlainStyles(base, size);
    const auto spans = text.LineSpans(size, r.width);
    const float lineHeight = font->LineHeight(size) * text.lineSpacing();
    const float total = lineHeight * static_cast<float>(spans.size());
    // The alignment number holds row times three plus column: 5 is row 1, column 2, so middle and
    // right. Row 0 starts at the top edge, row 1 centres the block of lines and row 2 rests it on
    // the bottom edge.
    const int a = static_cast<int>(text.alignment());
    const float top = a / 3 == 0 ? r.yMax() : (a / 3 == 1 ? r.center().y + total / 2 : r.yMin() + total);
    const bool truncate = text.verticalOverflow() == VerticalWrapMode::Truncate;
    for (std::size_t line = 0; line < spans.size(); ++line) {
        const float lineTop = top - static_cast<float>(line) * lineHeight;
        // A line is dropped when its bottom lies more than half a unit below the rectangle, and
        // the rest with it. The first line is drawn even if it does not fit.
        if (truncate && lineTop - lineHeight < r.yMin() - 0.5f && line > 0) break;
        auto [b, end] = spans[line];
        float width = 0;
        // The line is measured before it is placed, because centred and right-aligned lines need
        // the full width to find their start. Characters without a style use the base size, here
        // and below.
        for (std::size_t k = b; k < end && k < plain.size(); ++k) width += font->Advance(plain[k], k < styles.size() ? styles[k].size : size);
        float x = a % 3 == 0 ? r.xMin() : (a % 3 == 1 ? r.center().x - width / 2 : r.xMax() - width);
        // Taken from the base size for the whole line, so characters of different sizes stand on
        // one baseline.
        const float baseline = lineTop - font->Ascent(size);
        for (std::size_t k = b; k < end && k < plain.size(); ++k) {
            const char32_t ch = plain[k];
            const TextStyle st = k < styles.size() ? styles[k] : TextStyle{base, size};
            const Font* f = font->ForGlyph(ch);
            // Size 14 at 1.5 pixels a unit is rasterised at 21 pixels; k2 is then 14 / 21 and
            // brings the glyph's pixel measures back to local units.
            const int px = std::max(1, static_cast<int>(std::lround(st.size * ppu)));
            const AtlasGlyph& g = GlyphAtlas::For(*f, px).Glyph(ch);
            if (g.page) {
                const float k2 = st.size / static_cast<float>(px);
                const float x0 = x + static_cast<float>(g.x0) * k2;
                const float yTop = baseline - static_cast<float>(g.y0) * k2;
                e.Quad(Rect::MinMax({x0, yTop - static_cast<float>(g.height) * k2}, {x0 + static_cast<float>(g.width) * k2, yTop}),
                       Rect::MinMax({g.u0, g.v0}, {g.u1, g.v1}), st.color, g.page);
            }
            // Runs for a glyph without a page too, so it still takes up its room. The advance
            // matches the one summed for the width, which keeps the alignment true.
            x += font->Advance(ch, st.size);
        }
    }
}

}  // namespace

void UiMesher::Add(const CanvasDrawItem& item, const Project& project, UiLayer& out) {
    const Graphic* g = item.graphic;
    RectTransform* rt = g->rectTransform();
    if (!rt) return;
    const Color c = g->color();
    if (c.a <= 0) return;
    GameObject* go = g->gameObject();
    // A mask's own graphic is hidden when it asks to be.
    if (auto* own = go->GetComponent<Mask>(); own && own->isActiveAndEnabled() && !own->showMaskGraphic()) return;
    const glm::mat4 toWorld = rt->localToWorldMatrix();
    Emitter e{project, toWorld, {}, out};
    // Starts at the parent, so a mask does not clip its own graphic. Nested masks all go on the
    // list, and only what lies inside every one of them remains.
    for (Transform* t = rt->parent(); t; t = t->parent()) {
        GameObject* up = t->gameObject();
        auto* mask = up ? up->GetComponent<Mask>() : nullptr;
        auto* mrt = dynamic_cast<RectTransform*>(t);
        if (!mask || !mask->isActiveAndEnabled() || !mrt) continue;
        auto corners = mrt->GetWorldCorners();
        std::array<Vector2, 4> clip;
        // Projected like the graphic itself, so a rotated mask clips along its rotated edges and
        // not along a bounding box.
        for (std::size_t i = 0; i < 4; ++i) clip[i] = project(corners[i]);
        e.masks.push_back(clip);
    }
    const Rect rect = rt->rect();
    if (auto* img = dynamic_cast<const Image*>(g)) {
        AddImage(e, *img, rect, c);
    } else if (auto* raw = dynamic_cast<const RawImage*>(g)) {
        e.Quad(rect, raw->uvRect(), c, raw->texture());
    } else if (auto* text = dynamic_cast<const Text*>(g)) {
        AddText(e, *text, rect, c);
    }
}

}  // namespace engine
