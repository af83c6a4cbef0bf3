/*
 * Builds the scenery and track templates out of primitive shapes and writes each under its name
 * from the track constants. Every builder returns one node tree set around its own origin, so
 * whoever places a template decides where it stands. Road pieces and stripes start at z 0 and run
 * forward for one piece length, and they share a ground level of y 0. The thin markings lie at
 * slightly different heights so that they do not flicker where they overlap.
 */
#include "tools/levelgen/TrackTemplates.h"

#include "tools/levelgen/ContentNames.h"

namespace levelgen {

namespace {

ContentNode Road() {
    ContentNode n("Road");
    ContentNode floor("Floor");
    // The floor is 0.2 thick and centred at -0.1, which brings its top to exactly y 0. Half a
    // piece length forward makes the piece start at its origin, so pieces set one length apart
    // join without a gap.
    floor.Layer(layer::Ground).Pos(0, -0.1, track::PieceLength / 2);
    floor.Box({track::HalfWidth * 2, 0.2, track::PieceLength}, false);
    floor.Child(Part("Surface", Shape::Cube, Hex(0xf1e3d3), {0, 0, 0}, {track::HalfWidth * 2, 0.2, track::PieceLength}));
    n.Child(floor);
    for (int side = 0; side < 2; ++side) {
        const double x = side ? track::HalfWidth : -track::HalfWidth;
        ContentNode barrier(side ? "BarrierR" : "BarrierL");
        // Centred on the road's edge, so half of its 0.3 thickness stands on the road and the free
        // width ends 0.15 inside HalfWidth. At 0.35 up, the 0.7 high box rests on the ground.
        barrier.Layer(layer::NoLogicBarrier).Pos(x, 0.35, track::PieceLength / 2);
        barrier.Box({0.3, 0.7, track::PieceLength}, false);
        barrier.Child(Part("Rail", Shape::Cube, Hex(0xff8fab), {0, 0, 0}, {0.3, 0.7, track::PieceLength}));
        n.Child(barrier);
    }
    n.Child(Part("Centre", Shape::Cube, Hex(0xffffff), {0, 0.01, track::PieceLength / 2}, {0.1, 0.02, track::PieceLength}));
    return n;
}

// Lies from 0.005 to 0.025 above the ground, just over the road's centre line, which ends at 0.02,
// and so covers it. Being 0.4 shorter than the piece, it leaves 0.2 free at each end, which shows
// as a gap between neighbours.
ContentNode Stripe(const std::string& name, unsigned color) {
    ContentNode n(name);
    n.Child(Part("Stripe", Shape::Cube, Hex(color), {0, 0.015, track::PieceLength / 2}, {2.4, 0.02, track::PieceLength - 0.4}));
    return n;
}

// The origin is on the ground in the middle of the finish line. The beam spans 4.8 to 5.6 in
// height and reaches 0.5 past each pillar's centre. The line tops out at 0.035, above any stripe
// below it.
ContentNode DestinationArch() {
    return Group("DestinationArch", {Part("PillarL", Shape::Cylinder, Hex(0xf06595), {-track::HalfWidth, 2.5, 0}, {0.5, 2.5, 0.5}),
                                     Part("PillarR", Shape::Cylinder, Hex(0xf06595), {track::HalfWidth, 2.5, 0}, {0.5, 2.5, 0.5}),
                                     Part("Beam", Shape::Cube, Hex(0xffdeeb), {0, 5.2, 0}, {track::HalfWidth * 2 + 1, 0.8, 0.5}),
                                     Part("HeartL", Shape::Sphere, Hex(0xf03e3e), {-0.35, 6.1, 0}, {1, 1, 0.6}),
                                     Part("HeartR", Shape::Sphere, Hex(0xf03e3e), {0.35, 6.1, 0}, {1, 1, 0.6}),
                                     Part("Line", Shape::Cube, Hex(0xffffff), {0, 0.02, 0}, {track::HalfWidth * 2, 0.03, 0.4})});
}

ContentNode FinishStage() {
    // The carpet covers z -4 to 0, the side from which runners facing +z arrive.
    return Group("FinishStage", {Part("Podium", Shape::Cylinder, Hex(0xffd8a8), {0, 0.1, 0}, {6, 0.2, 6}),
                                 Part("Carpet", Shape::Cube, Hex(0xe03131), {0, 0.21, -2}, {1.6, 0.02, 4})});
}

// The origin is the centre of the board, not its foot, so the target must be placed at the height
// where it should hang. The square box also covers the corners outside the round board.
ContentNode GuideTarget() {
    ContentNode n("GuideTarget");
    n.Layer(layer::GuideTarget);
    n.Box({1.6, 1.6, 0.3}, false);
    n.Child(Part("Board", Shape::Cylinder, Hex(0xffffff), {0, 0, 0}, {1.6, 0.05, 1.6}, {90, 0, 0}));
    // As thick as the board but moved 0.03 towards -z, so it stands out on the side the runner
    // sees.
    n.Child(Part("Bull", Shape::Cylinder, Hex(0xf03e3e), {0, 0, -0.03}, {0.6, 0.05, 0.6}, {90, 0, 0}));
    return n;
}

ContentNode Tree() {
    return Group("Tree", {Part("Trunk", Shape::Cylinder, Hex(0x8d5524), {0, 1, 0}, {0.35, 1, 0.35}),
                          Part("Crown", Shape::Sphere, Hex(0x51cf66), {0, 2.6, 0}, {2, 2, 2})});
}

ContentNode House() {
    // The roof is a cube turned 45 degrees, so its width is 3 x 1.414 = 4.24, a little more than
    // the walls' 4, and its lower part is sunk into them. The door's centre is just beyond the
    // wall face at -2, which keeps the two surfaces from coinciding.
    return Group("House", {Part("Walls", Shape::Cube, Hex(0xfff4e6), {0, 1.5, 0}, {4, 3, 4}),
                           Part("Roof", Shape::Cube, Hex(0xe8590c), {0, 3.4, 0}, {3, 3, 4.2}, {0, 0, 45}),
                           Part("Door", Shape::Cube, Hex(0x8d5524), {0, 0.8, -2.01}, {0.9, 1.6, 0.05})});
}

ContentNode Lamp() {
    return Group("Lamp", {Part("Post", Shape::Cylinder, Hex(0x495057), {0, 1.5, 0}, {0.12, 1.5, 0.12}),
                          Part("Light", Shape::Sphere, Hex(0xfff3bf), {0, 3.1, 0}, {0.45, 0.45, 0.45})});
}

ContentNode Bush() {
    return Group("Bush", {Part("Leaves", Shape::Sphere, Hex(0x40c057), {0, 0.5, 0}, {1.4, 1, 1.4}),
                          Part("Flower", Shape::Sphere, Hex(0xf783ac), {0.3, 0.9, 0.2}, {0.25, 0.25, 0.25})});
}

ContentNode Cloud() {
    return Group("Cloud", {Part("PuffA", Shape::Sphere, Hex(0xffffff), {0, 1, 0}, {2.5, 1.4, 2}),
                           Part("PuffB", Shape::Sphere, Hex(0xf8f9fa), {1.1, 0.8, 0.2}, {1.6, 1.1, 1.5}),
                           Part("PuffC", Shape::Sphere, Hex(0xf1f3f5), {-1.1, 0.8, -0.2}, {1.6, 1.1, 1.5})});
}

ContentNode HeavenGate() {
    return Group("HeavenGate", {Part("PillarL", Shape::Cylinder, Hex(0xfff9db), {-1.2, 2, 0}, {0.4, 2, 0.4}),
                                Part("PillarR", Shape::Cylinder, Hex(0xfff9db), {1.2, 2, 0}, {0.4, 2, 0.4}),
                                Part("Halo", Shape::Cylinder, Hex(0xffd43b), {0, 4.3, 0}, {2.6, 0.1, 2.6})});
}

ContentNode LavaRock() {
    return Group("LavaRock", {Part("Rock", Shape::Sphere, Hex(0x343a40), {0, 0.8, 0}, {2.2, 1.6, 2}),
                              Part("Glow", Shape::Sphere, Hex(0xff6b00), {0.4, 1.3, -0.6}, {0.8, 0.5, 0.6})});
}

ContentNode Flame() {
    // The outer shape is translucent, so the smaller core shows through it.
    return Group("Flame", {Part("Fire", Shape::Capsule, Hex(0xfd7e14, 0.8f), {0, 1, 0}, {0.7, 1, 0.7}),
                           Part("Core", Shape::Capsule, Hex(0xffe066, 0.9f), {0, 0.8, 0}, {0.35, 0.6, 0.35})});
}

// An onlooker at the finish who keeps turning to watch the player's runner.
ContentNode Spectator() {
    ContentNode n("Spectator");
    n.GameComponent("SpectatorController");
    n.Child(Part("Body", Shape::Capsule, Hex(0x748ffc), {0, 0.9, 0}, {0.45, 0.5, 0.35}));
    n.Child(Part("Head", Shape::Sphere, Hex(0xf2c9a0), {0, 1.65, 0}, {0.38, 0.38, 0.38}));
    // The head has a radius of 0.19, so a nose centred at 0.2 sticks out in front. It is the only
    // part off the upright axis and makes the turning easy to see.
    n.Child(Part("Nose", Shape::Sphere, Hex(0xe8b088), {0, 1.65, 0.2}, {0.08, 0.08, 0.08}));
    return n;
}

}  // namespace

void WriteTrackTemplates(ContentWriter& out) {
    out.WriteTemplate(track::Road, Road());
    // The three stripes share one builder and differ only in node name and colour.
    out.WriteTemplate(track::LaneStripe, Stripe("LaneStripe", 0xffc9c9));
    out.WriteTemplate(track::HeavenStripe, Stripe("HeavenStripe", 0xfff3bf));
    out.WriteTemplate(track::HellStripe, Stripe("HellStripe", 0x862e9c));
    out.WriteTemplate(track::DestinationArch, DestinationArch());
    out.WriteTemplate(track::FinishStage, FinishStage());
    out.WriteTemplate(track::GuideTarget, GuideTarget());
    out.WriteTemplate(track::Tree, Tree());
    out.WriteTemplate(track::House, House());
    out.WriteTemplate(track::Lamp, Lamp());
    out.WriteTemplate(track::Bush, Bush());
    out.WriteTemplate(track::Cloud, Cloud());
    out.WriteTemplate(track::Gate, HeavenGate());
    out.WriteTemplate(track::LavaRock, LavaRock());
    out.WriteTemplate(track::Flame, Flame());
    out.WriteTemplate(track::Spectator, Spectator());
}

}  // namespace levelgen
