// Draws the windows' images as PNG files:
//   mv_imagegen <output folder> <image path>...
// An image path names what to draw: "UI/Common/<kind>" for the shared pieces (buttons,
// bars, frames, coin, wheel, marks), "UI/StageIcon/<icon>" for a stage's badge and
// "UI/SkinIcon/<icon>" / "UI/SkinIcon/<icon>_2" for an outfit's bar picture and frame,
// "UI/PetIcon/<icon>" for a pet's shop picture, and "RenderTexture/VideoDefault" for the
// still frame of the bonus level's guide video.
// Shapes are signed-distance fields with one pixel of soft edge, colours come from the name,
// so the output is the same on every build.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 1 and the colour is not multiplied by its alpha. The default is fully
// transparent, which is how a new Picture starts.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// Takes 0xRRGGBB; alpha comes separately and bits above the low 24 are dropped. 0xFF9B26 gives r
// 1, g 155/255 = 0.61 and b 38/255 = 0.15.
Rgba Hex(std::uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
}
// t 0 gives x and t 1 gives y, alpha included. t is not clamped, so the caller keeps it in range.
Rgba Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
// A factor above 1 brightens. Each channel stops at 1 on its own, so a strong factor also shifts
// the hue of a colour that already has a full channel.
Rgba Shade(Rgba c, float f) { return {std::min(1.f, c.r * f), std::min(1.f, c.g * f), std::min(1.f, c.b * f), c.a}; }

// Signed distance (pixels, negative inside) of a shape at a point.
using Sdf = std::function<float(float x, float y)>;

Sdf RoundRect(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
        float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        // The first term counts outside the inner box, the second inside it. Without the second, a
        // box with r 0 would measure 0 all over its inside and Fill would paint it at half cover.
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
    };
}
Sdf Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
// r is the middle of the band and w its full width: r 62 with w 6 covers radii 59 to 65.
Sdf Ring(float cx, float cy, float r, float w) {
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - w / 2; };
}
// The point is projected onto the line and h is held to 0..1, so beyond either end the distance is
// to the end point and the stroke gets round caps reaching w / 2 further. The two ends must
// differ, since the squared length is a divisor.
Sdf Segment(float ax, float ay, float bx, float by, float w) {
    return [=](float x, float y) {
        float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.f, 1.f);
        return std::hypot(px - dx * h, py - dy * h) - w / 2;
    };
}
// Each edge gives the signed distance to its line, and the largest of the three is negative only
// inside all of them. Past a corner the value is less than the true distance, which does not move
// the outline. No two corners may coincide, because the edge length is a divisor.
Sdf Triangle(float ax, float ay, float bx, float by, float cx, float cy) {
    return [=](float x, float y) {
        auto edge = [&](float x0, float y0, float x1, float y1) {
            float ex = x1 - x0, ey = y1 - y0, len = std::hypot(ex, ey);
            return ((x - x0) * ey - (y - y0) * ex) / len;
        };
        // The sign of the cross product tells which way the corners run, so callers may list them
        // in either order; mirrored shapes such as the two horns of "Devil" depend on this.
        float s = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) > 0 ? 1.f : -1.f;
        return std::max({s * edge(ax, ay, bx, by), s * edge(bx, by, cx, cy), s * edge(cx, cy, ax, ay)});
    };
}
// Both shapes are copied into the result, so it outlives its arguments and can be nested. Filling
// a union paints overlapping parts once, which matters for translucent colours.
Sdf Union(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Heart(float cx, float cy, float s) {
    // s is the heart's width; image rows grow downwards, so the tip is below the lobes.
    Sdf left = Circle(cx - s * 0.22f, cy - s * 0.12f, s * 0.26f);
    // The lobes reach 0.48 s to either side and 0.38 s above the centre, and the tip 0.45 s below
    // it: with s 100 the heart is 96 wide and 83 high.
    Sdf right = Circle(cx + s * 0.22f, cy - s * 0.12f, s * 0.26f);
    // The upper corners sit on the rims of the circles (0.24 s across and 0.10 s down from a
    // lobe's centre is 0.26 s), so the straight sides leave the lobes without a step.
    Sdf tip = Triangle(cx - s * 0.46f, cy - s * 0.02f, cx + s * 0.46f, cy - s * 0.02f, cx, cy + s * 0.45f);
    return Union(Union(left, right), tip);
}

// A canvas stored row by row from the top. Each Fill is laid over what is already there, so the
// order of calls is the order of layers, back to front.
class Picture {
public:
    // The cast comes before the multiplication so that the pixel count is worked out in size_t
    // rather than int.
    Picture(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h) {}
    int w() const { return w_; }
    int h() const { return h_; }

    // Paints the shape; colour may vary down the picture (y from 0 at the top to 1).
    void Fill(const Sdf& shape, const std::function<Rgba(float x, float y)>& colour) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                // The half moves the sample to the middle of the pixel, so shapes with
                // whole-number edges line up with pixel borders.
                float d = shape(x + 0.5f, y + 0.5f);
                // Turns distance into cover: -0.5 or less is full, 0 is half, 0.5 or more is none.
                // This is the soft edge.
                float cover = std::clamp(0.5f - d, 0.f, 1.f);
                if (cover <= 0) continue;
                // The colour function gets fractions of the whole picture, not of the shape, and
                // the last row stays just short of 1.
                Rgba c = colour(static_cast<float>(x) / w_, static_cast<float>(y) / h_);
                c.a *= cover;
                Over(px_[static_cast<std::size_t>(y) * w_ + x], c);
            }
        }
    }
    void Fill(const Sdf& shape, Rgba c) {
        Fill(shape, [c](float, float) { return c; });
    }
    // The blend runs over the picture's full height, so a shape that fills only part of it shows
    // only part of the range. The sky in VideoDefault ends at row 200 of 360 and gets about 0.55
    // of the way to its bottom colour.
    void Gradient(const Sdf& shape, Rgba top, Rgba bottom) {
        Fill(shape, [=](float, float y) { return Mix(top, bottom, y); });
    }

    // Returns false when the PNG cannot be written; a folder that cannot be created throws a
    // filesystem error instead.
    bool Save(const std::filesystem::path& file) const {
        std::vector<unsigned char> bytes(px_.size() * 4);
        for (std::size_t i = 0; i < px_.size(); ++i) {
            const Rgba& p = px_[i];
            // Clamping comes first because a value outside 0..255 would wrap in a byte. Rounding
            // to nearest makes 0.5 into 128, where truncation would give 127.
            bytes[i * 4 + 0] = static_cast<unsigned char>(std::lround(std::clamp(p.r, 0.f, 1.f) * 255));
            bytes[i * 4 + 1] = static_cast<unsigned char>(std::lround(std::clamp(p.g, 0.f, 1.f) * 255));
            bytes[i * 4 + 2] = static_cast<unsigned char>(std::lround(std::clamp(p.b, 0.f, 1.f) * 255));
            bytes[i * 4 + 3] = static_cast<unsigned char>(std::lround(std::clamp(p.a, 0.f, 1.f) * 255));
        }
        // Image paths contain folders of their own, which have to exist before the PNG writer
        // opens the file.
        std::filesystem::create_directories(file.parent_path());
        return stbi_write_png(file.string().c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
    }

private:
    // Straight-alpha "over".
    static void Over(Rgba& dst, const Rgba& src) {
        // White at alpha 0.5 over opaque black: a = 0.5 + 1 * 0.5 = 1, and each channel becomes (1
        // * 0.5 + 0) / 1 = 0.5.
        float a = src.a + dst.a * (1 - src.a);
        // Both layers are fully transparent here, and the divisions below would be by zero.
        if (a <= 0) return;
        // Dividing by the new alpha keeps the stored colour unmultiplied. Over an empty pixel it
        // yields exactly the source colour, so soft edges do not darken.
        dst.r = (src.r * src.a + dst.r * dst.a * (1 - src.a)) / a;
        dst.g = (src.g * src.a + dst.g * dst.a * (1 - src.a)) / a;
        dst.b = (src.b * src.a + dst.b * dst.a * (1 - src.a)) / a;
        dst.a = a;
    }
    int w_, h_;
    std::vector<Rgba> px_;
};

// A glossy rounded button: darker rim, gradient face, a light band on top.
Picture ButtonFace(Rgba base, int w = 360, int h = 140) {
    Picture p(w, h);
    float r = h * 0.42f;
    // The rim lies 6 pixels lower and runs to the bottom, while the face painted over it stops 8
    // pixels short, leaving a dark lip below.
    p.Fill(RoundRect(0, 6, w, h, r), Shade(base, 0.6f));
    p.Gradient(RoundRect(0, 0, w, h - 8, r), Shade(base, 1.25f), base);
    p.Fill(RoundRect(w * 0.08f, h * 0.08f, w * 0.92f, h * 0.38f, h * 0.15f), Rgba{1, 1, 1, 0.28f});
    return p;
}

Picture Bar(Rgba base, int w, int h) {
    Picture p(w, h);
    // Half the shorter side gives round ends in both directions: 400 x 44 and 44 x 320 both get
    // radius 22.
    float r = std::min(w, h) / 2.f;
    p.Gradient(RoundRect(0, 0, w, h, r), Shade(base, 1.2f), Shade(base, 0.85f));
    return p;
}

Picture Coin(int s = 96) {
    Picture p(s, s);
    float c = s / 2.f;
    // The dark disc is 2 pixels lower and 2 smaller than half the picture, so it just touches the
    // bottom edge: with s 96 it is centred at 50 with radius 46.
    p.Fill(Circle(c, c + 2, c - 2), Hex(0xB8860B));
    p.Gradient(Circle(c, c, c - 3), Hex(0xFFE680), Hex(0xF5B700));
    p.Fill(Ring(c, c, c * 0.62f, s * 0.06f), Hex(0xD99A00));
    p.Fill(RoundRect(c - s * 0.07f, c - s * 0.25f, c + s * 0.07f, c + s * 0.25f, s * 0.05f), Hex(0xD99A00));
    return p;
}

// The multiplier wheel: five bands across, x2 x3 x5 x3 x2 from left to right.
Picture Wheel(int w = 900, int h = 200) {
    Picture p(w, h);
    const std::uint32_t colours[] = {0x4FC3F7, 0x81C784, 0xFF7043, 0x81C784, 0x4FC3F7};
    p.Fill(RoundRect(0, 0, w, h, 40), Hex(0x5D2E8C));
    for (int i = 0; i < 5; ++i) {
        // The plate keeps a margin of 14 and the rest is split in five: (900 - 28) / 5 = 174.4.
        // The first band runs from 14 to 188.4, and the 3 taken off each side below leaves a gap
        // of 6 between neighbours.
        float x0 = 14 + i * (w - 28) / 5.f, x1 = 14 + (i + 1) * (w - 28) / 5.f;
        // The outer bands are rounder because they lie in the plate's rounded corners.
        float r = (i == 0 || i == 4) ? 30.f : 6.f;
        p.Gradient(RoundRect(x0 + 3, 14, x1 - 3, h - 14, r), Shade(Hex(colours[i]), 1.15f), Shade(Hex(colours[i]), 0.85f));
    }
    return p;
}

Picture StageIcon(int number) {
    const std::uint32_t palette[] = {0xFF8A80, 0xFFB74D, 0xFFF176, 0xAED581, 0x4DD0E1,
                                     0x64B5F6, 0x9575CD, 0xF06292, 0xA1887F, 0x90A4AE};
    // Stages count from 1 and the ten colours repeat: 1 takes the first, 10 the last, 11 the first
    // again. Adding 10 keeps the index from going negative for 0.
    Rgba base = Hex(palette[(number - 1 + 10) % 10]);
    Picture p(160, 160);
    p.Fill(Circle(80, 84, 76), Shade(base, 0.55f));
    p.Gradient(Circle(80, 80, 74), Shade(base, 1.2f), base);
    p.Fill(Ring(80, 80, 62, 6), Rgba{1, 1, 1, 0.7f});
    // Hearts by stage: one for the first stages, up to three.
    int hearts = 1 + (number - 1) % 3;
    for (int i = 0; i < hearts; ++i) {
        // Centres the row on 80 with 34 pixels between hearts: two stand at 63 and 97, three at
        // 46, 80 and 114. The count itself cycles, so stage 4 has one heart again.
        float x = 80 + (i - (hearts - 1) / 2.f) * 34;
        p.Fill(Heart(x, 78, hearts == 1 ? 70.f : 38.f), Hex(0xE53955));
    }
    return p;
}

// An outfit picture: a figure's head and shoulders in the outfit's colour; the frame ("_2")
// is the round badge it sits in.
Picture SkinIcon(const std::string& icon, bool frame) {
    // An FNV-1a hash, used because std::hash may differ between libraries. The cast to unsigned
    // char matters too, as plain char is signed on some platforms. Changing any of this recolours
    // the outfits.
    std::uint32_t hash = 2166136261u;
    for (char ch : icon) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
    // A test for the prefix; a name that does not start with "girl" gets the boy's colours and
    // hair.
    bool girl = icon.rfind("girl", 0) == 0;
    // The mask limits each channel to 0xBF, so adding 0x40 reaches 0xFF at most and never carries
    // into the next channel. Clothes therefore range from 0x40 to 0xFF per channel and are never
    // close to black.
    Rgba cloth = Hex(0x404040 + (hash & 0xBFBFBF));
    Picture p(frame ? 180 : 140, frame ? 180 : 140);
    float c = p.w() / 2.f;
    // The frame's colours depend only on boy or girl; the hashed cloth colour is not used for it.
    if (frame) {
        p.Fill(Circle(c, c + 3, c - 3), Hex(girl ? 0xC2185B : 0x1565C0));
        p.Gradient(Circle(c, c, c - 6), Hex(girl ? 0xF8BBD0 : 0xBBDEFB), Hex(girl ? 0xF48FB1 : 0x90CAF9));
        p.Fill(Ring(c, c, c - 14, 6), Rgba{1, 1, 1, 0.8f});
        return p;
    }
    // The shape runs 10 pixels past the bottom of the picture, which cuts the shoulders off flat
    // there.
    p.Fill(RoundRect(c - 52, 78, c + 52, 150, 36), cloth);
    p.Fill(Circle(c, 50, 30), Hex(0xFFD7B5));
    p.Fill(girl ? Union(Circle(c, 40, 32), RoundRect(c - 34, 40, c + 34, 84, 14)) : Circle(c, 36, 28), Hex(girl ? 0x8D4B2A : 0x3E2723));
    // The face is painted again over the hair, so that the hair frames it; the order of head, hair
    // and face matters.
    p.Fill(Circle(c, 54, 24), Hex(0xFFD7B5));
    return p;
}

// A pet's shop picture: a round animal face in the colour its name gives.
Picture PetIcon(const std::string& icon) {
    std::uint32_t hash = 2166136261u;
    for (char ch : icon) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
    // As with the outfits, mask and base add up to 0xFF per channel, so nothing carries and the
    // fur is at least 0x50 in each.
    Rgba fur = Hex(0x505050 + (hash & 0xAFAFAF));
    Picture p(140, 140);
    // The ears go first so that the head covers their inner parts.
    p.Fill(Union(Circle(38, 40, 20), Circle(102, 40, 20)), Shade(fur, 0.8f));
    p.Fill(Circle(70, 78, 50), fur);
    p.Fill(Union(Circle(52, 70, 7), Circle(88, 70, 7)), Hex(0x212121));
    p.Fill(Circle(70, 92, 9), Hex(0x5D4037));
    return p;
}

// The guide video's still frame: the bonus level's runner, round from eating, on the course
// between the snacks she catches.
Picture VideoDefault() {
    Picture p(480, 360);
    p.Gradient(RoundRect(-10, -10, 490, 200, 0), Hex(0x8FD3FF), Hex(0xE1F5FE));
    p.Gradient(Triangle(240, 150, -300, 380, 780, 380), Hex(0xFFCC80), Hex(0xF57C00));
    // One union for both lines: filled separately, the translucent white would be laid on twice
    // where they meet at the top.
    p.Fill(Union(Segment(240, 154, 70, 360, 4), Segment(240, 154, 410, 360, 4)), Rgba{1, 1, 1, 0.7f});
    // The runner is built from back to front: body, head, hair, then the face over the hair.
    p.Fill(Circle(240, 262, 66), Hex(0xEC407A));
    p.Fill(Circle(240, 168, 34), Hex(0xFFD7B5));
    p.Fill(Union(Circle(240, 152, 34), RoundRect(206, 152, 274, 188, 14)), Hex(0x8D4B2A));
    p.Fill(Circle(240, 174, 27), Hex(0xFFD7B5));
    for (float x : {110.f, 370.f}) {
        p.Fill(Circle(x, 70, 24), Hex(0xB8860B));
        p.Fill(Circle(x, 69, 22), Hex(0xFFD54F));
    }
    p.Fill(Union(Circle(380, 270, 22), Circle(402, 256, 18)), Hex(0xFFF8E1));
    p.Fill(Circle(98, 280, 20), Hex(0xE53935));
    p.Fill(Segment(98, 260, 105, 246, 4), Hex(0x558B2F));
    return p;
}

// The shared interface pieces by kind.
bool Common(const std::string& kind, Picture& out) {
    // The map holds functions, not pictures: it is built on the first call, and a piece is drawn
    // only when it is asked for. A new shared piece needs an entry here.
    static const std::map<std::string, std::function<Picture()>> kinds = {
        {"ButtonGreen", [] { return ButtonFace(Hex(0x43C55B)); }},
        {"ButtonOrange", [] { return ButtonFace(Hex(0xFF9B26)); }},
        {"ButtonBlue", [] { return ButtonFace(Hex(0x3D9BF2)); }},
        {"ButtonPink", [] { return ButtonFace(Hex(0xFF5C8A)); }},
        {"ButtonRound", [] {
             Picture p(140, 140);
             p.Fill(Circle(70, 74, 66), Hex(0x7A3DB8));
             p.Gradient(Circle(70, 70, 64), Hex(0xB57BEA), Hex(0x8E4FD0));
             return p;
         }},
        {"Panel", [] {
             Picture p(400, 400);
             p.Fill(RoundRect(0, 8, 400, 400, 60), Hex(0xC75B8A));
             p.Gradient(RoundRect(0, 0, 400, 392, 60), Hex(0xFFF4F8), Hex(0xFFD9E6));
             return p;
         }},
        {"Frame", [] {
             Picture p(300, 90);
             p.Fill(RoundRect(0, 0, 300, 90, 45), Rgba{0.1f, 0.05f, 0.2f, 0.55f});
             return p;
         }},
        {"Toast", [] {
             Picture p(300, 100);
             p.Fill(RoundRect(0, 0, 300, 100, 40), Rgba{0.1f, 0.05f, 0.15f, 0.8f});
             return p;
         }},
        {"BarBack", [] { return Bar(Hex(0x3A2352), 400, 44); }},
        {"BarFill", [] { return Bar(Hex(0x5CD65C), 400, 44); }},
        {"LoveBarBack", [] { return Bar(Hex(0x3A2352), 44, 320); }},
        {"LoveBarPink", [] { return Bar(Hex(0xFF4F86), 44, 320); }},
        {"LoveBarBlue", [] { return Bar(Hex(0x42A5F5), 44, 320); }},
        {"Line", [] {
             Picture p(80, 16);
             p.Fill(RoundRect(0, 0, 80, 16, 8), Hex(0xFFFFFF));
             return p;
         }},
        {"Coin", [] { return Coin(); }},
        {"Wheel", [] { return Wheel(); }},
        {"Arrow", [] {
             Picture p(70, 100);
             p.Fill(Triangle(4, 4, 66, 4, 35, 96), Hex(0x5D2E8C));
             p.Fill(Triangle(12, 9, 58, 9, 35, 84), Hex(0xFFEB3B));
             return p;
         }},
        {"Circle", [] {
             Picture p(160, 160);
             p.Fill(Circle(80, 80, 78), Hex(0xFFFFFF));
             return p;
         }},
        {"Heart", [] {
             Picture p(120, 120);
             p.Fill(Heart(60, 62, 116), Hex(0xB71C3C));
             p.Fill(Heart(60, 58, 106), Hex(0xFF4F6D));
             return p;
         }},
        {"Angel", [] {
             Picture p(140, 140);
             p.Fill(Ring(70, 26, 34, 10), Hex(0xFFD54F));
             p.Gradient(Circle(70, 84, 46), Hex(0xFFFFFF), Hex(0xBBDEFB));
             return p;
         }},
        {"Devil", [] {
             Picture p(140, 140);
             p.Fill(Triangle(26, 60, 48, 44, 20, 6), Hex(0xB71C1C));
             p.Fill(Triangle(114, 60, 92, 44, 120, 6), Hex(0xB71C1C));
             p.Gradient(Circle(70, 84, 46), Hex(0xFF7043), Hex(0xC62828));
             return p;
         }},
        {"Video", [] {
             Picture p(90, 70);
             p.Fill(RoundRect(0, 0, 90, 70, 14), Hex(0xFFFFFF));
             p.Fill(Triangle(34, 18, 34, 52, 62, 35), Hex(0xFF5C8A));
             return p;
         }},
        {"Close", [] {
             Picture p(100, 100);
             p.Fill(Circle(50, 52, 46), Hex(0x6A1B4D));
             p.Fill(Circle(50, 50, 44), Hex(0xFF6F91));
             p.Fill(Union(Segment(32, 32, 68, 68, 12), Segment(68, 32, 32, 68, 12)), Hex(0xFFFFFF));
             return p;
         }},
        {"Check", [] {
             Picture p(80, 80);
             p.Fill(Circle(40, 40, 38), Hex(0x43C55B));
             // Both strokes end at (35, 55), where their round caps form the bend of the tick.
             p.Fill(Union(Segment(22, 42, 35, 55, 10), Segment(35, 55, 60, 26, 10)), Hex(0xFFFFFF));
             return p;
         }},
        {"Cross", [] {
             Picture p(80, 80);
             p.Fill(Circle(40, 40, 38), Hex(0xE53935));
             p.Fill(Union(Segment(26, 26, 54, 54, 10), Segment(54, 26, 26, 54, 10)), Hex(0xFFFFFF));
             return p;
         }},
        // The settings window's switch pictures: a note, a speaker, a shaking phone.
        {"Music", [] {
             Picture p(100, 100);
             p.Fill(Circle(50, 50, 48), Hex(0x7E57C2));
             p.Fill(Union(Union(Circle(38, 68, 12), Segment(48, 68, 48, 24, 7)), Segment(48, 26, 68, 34, 7)), Hex(0xFFFFFF));
             return p;
         }},
        {"Sound", [] {
             Picture p(100, 100);
             p.Fill(Circle(50, 50, 48), Hex(0x3D9BF2));
             p.Fill(Union(RoundRect(22, 38, 40, 62, 3), Triangle(34, 50, 58, 22, 58, 78)), Hex(0xFFFFFF));
             p.Fill(Ring(58, 50, 20, 5), Hex(0xFFFFFF, 0.8f));
             return p;
         }},
        {"Vibrate", [] {
             Picture p(100, 100);
             p.Fill(Circle(50, 50, 48), Hex(0xFF9B26));
             p.Fill(RoundRect(36, 22, 64, 78, 6), Hex(0xFFFFFF));
             p.Fill(Union(Segment(24, 36, 24, 64, 5), Segment(76, 36, 76, 64, 5)), Hex(0xFFFFFF));
             return p;
         }},
        {"Dot", [] {
             Picture p(80, 80);
             p.Fill(Circle(40, 40, 30), Hex(0xFFFFFF, 0.9f));
             p.Fill(Circle(40, 40, 20), Hex(0xFF9EC0));
             return p;
         }},
        {"Current", [] {
             Picture p(80, 80);
             p.Fill(Ring(40, 40, 32, 8), Hex(0xFFEB3B));
             p.Fill(Circle(40, 40, 20), Hex(0xFF4F86));
             return p;
         }},
        {"Gear", [] {
             // The settings button's mark: a cog with eight teeth and a hole.
             Picture p(100, 100);
             // The cog grows by wrapping itself: each Union keeps a copy of the shape so far, so
             // assigning back to cog is fine.
             Sdf cog = Circle(50, 50, 30);
             for (int i = 0; i < 8; ++i) {
                 const float a = static_cast<float>(i) * 3.14159265f / 4;
                 // Teeth stand 45 degrees apart. Each reaches 42 plus a cap of 7, which is 49 from
                 // the centre and just inside the picture's 50.
                 cog = Union(cog, Segment(50, 50, 50 + 42 * std::cos(a), 50 + 42 * std::sin(a), 14));
             }
             const Sdf hole = Circle(50, 50, 13);
             // The larger of the cog and the negated hole is the cog with the hole cut out: at the
             // centre it is max(-30, 13) = 13, which is outside. The hole has to be part of the
             // shape because painting can only add to a pixel.
             p.Fill([cog, hole](float x, float y) { return std::max(cog(x, y), -hole(x, y)); }, Hex(0xFFFFFF));
             return p;
         }},
        {"Selected", [] {
             // The mark of the chosen tab or shop cell: a frame only, so that what it marks
             // stays in sight.
             Picture p(300, 300);
             const Sdf box = RoundRect(12, 12, 288, 288, 48);
             // The absolute distance less 11 leaves a band 22 wide along the box's outline. The
             // box starts at 12, so the band ends 1 pixel from the picture's edge.
             p.Fill([box](float x, float y) { return std::fabs(box(x, y)) - 11; }, Hex(0xFFC107));
             return p;
         }},
        {"RedPoint", [] {
             Picture p(40, 40);
             p.Fill(Circle(20, 20, 18), Hex(0xFF1744));
             return p;
         }},
        {"Bubble", [] {
             Picture p(400, 200);
             // The tail starts 10 pixels above the bubble's lower edge, so the two join without a
             // seam.
             p.Fill(Union(RoundRect(0, 0, 400, 160, 60), Triangle(170, 150, 230, 150, 200, 196)), Hex(0xFFFFFF));
             return p;
         }},
        {"Background", [] {
             Picture p(270, 480);
             p.Gradient(RoundRect(-10, -10, 280, 490, 0), Hex(0xFFB3CF), Hex(0x9C6ADE));
             // Remainders scatter the hearts in a fixed pattern. For i = 4: x = 30 + 284 % 240 =
             // 74, y = 40 + 452 % 420 = 72, size 26 + 10 = 36.
             for (int i = 0; i < 7; ++i)
                 p.Fill(Heart(30.f + (i * 71) % 240, 40.f + (i * 113) % 420, 26.f + (i % 3) * 10), Rgba{1, 1, 1, 0.18f});
             return p;
         }},
        {"Dim", [] {
             Picture p(8, 8);
             // The rectangle is larger than the picture, so its soft edge falls outside and every
             // pixel gets the same colour.
             p.Fill(RoundRect(-1, -1, 9, 9, 0), Rgba{0, 0, 0, 0.6f});
             return p;
         }},
        {"White", [] {
             Picture p(8, 8);
             p.Fill(RoundRect(-1, -1, 9, 9, 0), Hex(0xFFFFFF));
             return p;
         }},
        {"Cell", [] {
             Picture p(180, 180);
             p.Fill(RoundRect(0, 6, 180, 180, 36), Hex(0xA0417A));
             p.Gradient(RoundRect(0, 0, 180, 174, 36), Hex(0xFFFFFF), Hex(0xFFD1E3));
             return p;
         }},
        {"Banner", [] {
             Picture p(700, 160);
             p.Fill(Union(RoundRect(60, 0, 640, 130, 30), Union(Triangle(0, 40, 90, 40, 40, 160), Triangle(700, 40, 610, 40, 660, 160))),
                    Hex(0xD81B60));
             p.Gradient(RoundRect(70, 6, 630, 122, 26), Hex(0xFF80AB), Hex(0xEC407A));
             return p;
         }},
    };
    auto it = kinds.find(kind);
    if (it == kinds.end()) return false;
    out = it->second();
    return true;
}

// Picks the drawing by the path's prefix. False means that nothing matches, and out is then
// unchanged.
bool Draw(const std::string& path, Picture& out) {
    // Gives what follows the prefix, or an empty string when the prefix is absent. A bare
    // "UI/Common/" is also empty, so it falls through to the final false.
    auto rest = [&](const std::string& prefix) { return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : std::string(); };
    if (std::string kind = rest("UI/Common/"); !kind.empty()) return Common(kind, out);
    if (std::string icon = rest("UI/StageIcon/"); !icon.empty()) {
        int number = 0;
        for (char ch : icon) {
            // All digits are joined and other characters skipped, so "stage_12" gives 12. A name
            // without digits stays 0 and is drawn as stage 1.
            if (ch >= '0' && ch <= '9') number = number * 10 + (ch - '0');
        }
        out = StageIcon(number > 0 ? number : 1);
        return true;
    }
    if (std::string icon = rest("UI/SkinIcon/"); !icon.empty()) {
        // Outfit icons are "<boy|girl>_<n>"; their frames add "_2".
        bool frame = std::count(icon.begin(), icon.end(), '_') >= 2;
        // Cutting the last two characters turns "girl_3_2" into "girl_3"; a plain "girl_3" has one
        // underscore and passes whole. The suffix must therefore be exactly two characters long.
        out = SkinIcon(frame ? icon.substr(0, icon.size() - 2) : icon, frame);
        return true;
    }
    if (std::string icon = rest("UI/PetIcon/"); !icon.empty()) {
        out = PetIcon(icon);
        return true;
    }
    if (path == "RenderTexture/VideoDefault") {
        out = VideoDefault();
        return true;
    }
    return false;
}

}  // namespace

// Exit code 2 means too few arguments and 1 an image that could not be drawn or written. The first
// such image ends the run; those already saved stay on disk.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: mv_imagegen <output folder> <image path>...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        // Picture has no default constructor, so this is a placeholder that Draw replaces with one
        // of the right size.
        Picture picture(1, 1);
        if (!Draw(path, picture)) {
            std::fprintf(stderr, "mv_imagegen: no drawing for %s\n", path.c_str());
            return 1;
        }
        // The image path becomes the folder layout: "UI/Common/Coin" is saved as
        // UI/Common/Coin.png below the output folder.
        if (!picture.Save(out / (path + ".png"))) {
            std::fprintf(stderr, "mv_imagegen: cannot write %s.png\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
