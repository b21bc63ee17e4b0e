#pragma once

// The villa view's rules apart from its nodes: the five villas and their pieces, the price, the
// press sets, the linked parts, the tap decision, a purchase with its completion, the reveal
// table, the marker and camera tables, the pan and pet clamps, the star fly's curve and the
// pet's tips. LayerVilla reads the store, calls these and copies the results to its nodes.
//
// [SECTION] Villas and pieces
// [SECTION] Pressing and tapping
// [SECTION] Purchase and completion
// [SECTION] Reveal
// [SECTION] Marker, camera, pan and pet
// [SECTION] Villa map

#include "engine/Geometry.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

// =================================================================================================
// [SECTION] Villas and pieces
// =================================================================================================

inline constexpr int kVillaCount = 5;
inline constexpr int kMaxVillaPieces = 29;

/// A set of small numbers (pieces, placed counts) as bits.
constexpr std::uint32_t villaBits(std::initializer_list<int> numbers) {
    std::uint32_t bits = 0;
    for (int n : numbers) {
        bits |= std::uint32_t{1} << n;
    }
    return bits;
}
/// The numbers from..to, both included, as bits.
constexpr std::uint32_t villaBitRange(int from, int to) {
    std::uint32_t bits = 0;
    for (int n = from; n <= to; ++n) {
        bits |= std::uint32_t{1} << n;
    }
    return bits;
}
constexpr bool hasVillaBit(std::uint32_t bits, int n) {
    return n >= 0 && n < 32 && (bits >> n & 1u) != 0;
}

struct VillaInfo {
    const char* layout;
    int pieces;
    /// Pieces whose worn "old" node the new piece replaces.
    std::uint32_t oldPieces;
    /// The content size of the view that pans.
    engine::Size viewSize;
    /// How far the layout sits above the others.
    float layoutRaise;
    /// The pet stays within these x (view points); y within kPetMinY..kPetMaxY.
    float petMinX;
    float petMaxX;
    /// The buy panel keeps its x within kPanelMinX..this.
    float panelMaxX;
};

inline constexpr std::array<VillaInfo, kVillaCount> kVillas{{
    {"ms_year_scheme.csb",
     24,
     villaBits({0, 1, 2, 3, 5, 6, 7, 8, 9, 12, 14, 16}),
     {1600, 1584},
     0,
     -50,
     1550,
     1360},
    {"ms_year_slider.csb", 29, villaBits({0, 1, 2, 11, 12}), {2400, 1584}, 0, -450, 1950, 1632},
    {"ms_year_environment.csb",
     27,
     villaBits({0, 1, 2, 7, 8, 10, 15, 18}),
     {1600, 1584},
     0,
     -50,
     1550,
     1360},
    {"ms_year_software.csb", 26, villaBits({0, 1, 2, 4}), {1600, 1584}, 0, -50, 1550, 1360},
    {"ms_year_cat.csb", 26, villaBits({0, 1, 2}), {1600, 1484}, 50, -50, 1550, 1360},
}};

inline constexpr float kPetMinY = 30.0f;
inline constexpr float kPetMaxY = 1610.0f;
inline constexpr float kPanelMinX = 50.0f;

/// A stored villa number read in range (0..4).
constexpr int villaInRange(int villa) {
    return villa < 0 ? 0 : (villa >= kVillaCount ? kVillaCount - 1 : villa);
}
constexpr const VillaInfo& villaInfo(int villa) {
    return kVillas[static_cast<std::size_t>(villaInRange(villa))];
}
constexpr int villaPieceCount(int villa) {
    return villaInfo(villa).pieces;
}
/// A stored placed count read in range (0..the villa's piece count).
constexpr int placedInRange(int villa, int placed) {
    const int count = villaPieceCount(villa);
    return placed < 0 ? 0 : (placed > count ? count : placed);
}
/// The villa picked in the map read in range: anything outside -1..4 is no pick (-1).
constexpr int pickedVillaInRange(int picked) {
    return picked < -1 || picked >= kVillaCount ? -1 : picked;
}
/// Stars per piece: 3 in the first villa, 6 in every later one.
constexpr int furnitureStarCost(int villa) {
    const int cost = 3 * villa + 3;
    return cost < 6 ? cost : 6;
}
/// A per-villa stored key: the pattern ("furnitureIndex_%d") with the villa's number.
std::string villaKey(const char* pattern, int villa);
constexpr bool hasOldNode(int villa, int piece) {
    return hasVillaBit(villaInfo(villa).oldPieces, piece);
}

/// An extra button that carries a piece's tag and shows once that piece is placed.
struct LinkedPart {
    int villa;
    int tag;
    /// String-table entry of its node name.
    int entry;
};

inline constexpr std::array kLinkedParts{
    LinkedPart{0, 3, 1299},  LinkedPart{0, 6, 1300},  LinkedPart{0, 16, 1303},
    LinkedPart{0, 19, 1304}, LinkedPart{0, 22, 1305}, LinkedPart{1, 2, 1308},
    LinkedPart{1, 3, 1299},  LinkedPart{1, 4, 1310},  LinkedPart{1, 12, 1311},
    LinkedPart{2, 2, 1308},  LinkedPart{2, 4, 1310},  LinkedPart{2, 5, 1314},
    LinkedPart{2, 6, 1315},  LinkedPart{2, 6, 1316},  LinkedPart{2, 7, 1317},
    LinkedPart{2, 7, 1318},  LinkedPart{2, 7, 1319},  LinkedPart{2, 7, 1320},
    LinkedPart{2, 9, 1321},  LinkedPart{2, 9, 1322},  LinkedPart{2, 15, 1323},
    LinkedPart{2, 17, 1324}, LinkedPart{3, 2, 1325},  LinkedPart{3, 2, 1328},
    LinkedPart{3, 2, 1329},  LinkedPart{3, 5, 1326},  LinkedPart{3, 5, 1330},
    LinkedPart{3, 5, 1331},  LinkedPart{3, 5, 1332},  LinkedPart{3, 7, 1327},
    LinkedPart{3, 7, 1317},  LinkedPart{3, 7, 1318},  LinkedPart{3, 7, 1319},
    LinkedPart{3, 9, 1336},  LinkedPart{3, 14, 1337}, LinkedPart{3, 14, 1338},
    LinkedPart{4, 3, 1299},  LinkedPart{4, 4, 1341},  LinkedPart{4, 4, 1342},
    LinkedPart{4, 19, 1339}, LinkedPart{4, 25, 1343}, LinkedPart{4, 25, 1344},
};

/// Whether a linked part shows at load: once its piece is placed. The first villa's are left
/// as its layout has them (no answer).
constexpr bool linkedPartShownAtLoad(const LinkedPart& part, int placed) {
    return placed > part.tag;
}

/// Two small parts inside pieces 7 and 23 of the first villa, shown from 8 placed pieces on.
inline constexpr std::array<int, 2> kSubPartEntries{1301, 1302};
inline constexpr std::array<int, 2> kSubPartPieces{7, 23};
inline constexpr int kSubPartsShownFrom = 8;
/// The first villa hides piece 12 again once piece 13 is placed (14 placed).
inline constexpr int kHiddenAgainPiece = 12;
inline constexpr int kHiddenAgainFrom = 14;

/// Whether piece i shows: placed, except the first villa's piece 12 from 14 placed on.
constexpr bool pieceShown(int villa, int piece, int placed) {
    if (villa == 0 && piece == kHiddenAgainPiece && placed >= kHiddenAgainFrom) {
        return false;
    }
    return piece < placed;
}

// =================================================================================================
// [SECTION] Pressing and tapping
// =================================================================================================

inline constexpr int kPetTag = 100;
inline constexpr int kCloseTag = 200;
/// The marker button, the buy button and the price button follow the pieces' tags.
constexpr int markerTag(int villa) {
    return villaPieceCount(villa) + 1;
}
constexpr int buyTag(int villa) {
    return villaPieceCount(villa) + 2;
}
constexpr int priceTag(int villa) {
    return villaPieceCount(villa) + 3;
}

/// Pieces tinted grey while pressed, per villa.
inline constexpr std::array<std::uint32_t, kVillaCount> kPressTinted{
    villaBits({3, 6, 16, 19, 22}),
    villaBits({2, 3, 4}),
    villaBits({2, 4, 5, 6, 7, 9, 15, 17}),
    villaBits({2, 4, 5, 6, 7, 9, 15, 17}),
    villaBits({3, 4, 19, 25}),
};

/// A linked part that bounces with its piece when the piece is pressed.
struct PressLink {
    int villa;
    int tag;
    int entry;
    bool tinted;
};

inline constexpr std::array kPressLinks{
    PressLink{0, 3, 1299, false},  PressLink{0, 6, 1300, false},  PressLink{0, 16, 1303, false},
    PressLink{0, 19, 1304, false}, PressLink{0, 22, 1305, false}, PressLink{1, 12, 1311, false},
    PressLink{3, 2, 1325, true},   PressLink{3, 5, 1326, true},   PressLink{3, 7, 1327, true},
    PressLink{4, 19, 1339, true},
};

/// The linked part that goes with a pressed piece, or null.
constexpr const PressLink* pressLinkOf(int villa, int tag) {
    for (const PressLink& link : kPressLinks) {
        if (link.villa == villa && link.tag == tag) {
            return &link;
        }
    }
    return nullptr;
}

/// A press bounces the piece of this tag: every piece but piece 1, never the other buttons.
constexpr bool bouncesOnPress(int villa, int tag) {
    return tag >= 0 && tag < villaPieceCount(villa) && tag != 1;
}
constexpr bool tintedOnPress(int villa, int tag) {
    return hasVillaBit(kPressTinted[static_cast<std::size_t>(villaInRange(villa))], tag);
}

enum class VillaTap { None, Buy, OpenPanel, ClosePanel };

/// What a release on a villa button does (after its click and the pet's tip). The marker buys
/// on a second tap in villas 0, 1 and 3; in villas 2 and 4 it replays the panel's opening.
constexpr VillaTap decideVillaTap(int villa, int tag, int placed, bool panelOpen) {
    if (placed >= villaPieceCount(villa)) {
        return VillaTap::None;
    }
    const bool secondTapBuys = villa == 0 || villa == 1 || villa == 3;
    if (tag == buyTag(villa) || tag == priceTag(villa) ||
        (tag == markerTag(villa) && panelOpen && secondTapBuys)) {
        return VillaTap::Buy;
    }
    return tag == markerTag(villa) ? VillaTap::OpenPanel : VillaTap::ClosePanel;
}

// =================================================================================================
// [SECTION] Purchase and completion
// =================================================================================================

/// What the store holds of the villa on screen.
struct VillaProgress {
    int villa = 0;
    int stars = 0;
    int placed = 0;
    /// The highest unlocked villa.
    int max = 0;
};

/// A purchase's outcome, stored in one batch when it buys.
struct VillaPurchase {
    bool bought = false;
    /// Too few stars: the not-enough popup, nothing stored.
    bool notEnough = false;
    VillaProgress after;
    /// The last piece of the highest unlocked villa: "complete_pet" of the villa, the new max and
    /// its "unlock_pet" go with the payment.
    bool completes = false;
    /// The completion sets the home villa button's red dot (not when the last villa completes).
    bool redDot = false;
    /// At the end of the purchase: the villa gift is shown and the villa map opens.
    bool opensMap = false;
};

/// The first villa guide's price: 3 more per villa, without the cap of furnitureStarCost (the
/// guide only shows in the first villa, where both are 3).
constexpr int guideStarCost(int villa) {
    return 3 * villa + 3;
}

/// Buys the next piece of the villa on screen at a price; a complete villa buys nothing.
constexpr VillaPurchase purchaseNextPiece(const VillaProgress& now, int price) {
    VillaPurchase result;
    result.after = now;
    const int count = villaPieceCount(now.villa);
    if (now.placed >= count) {
        return result;
    }
    if (now.stars < price) {
        result.notEnough = true;
        return result;
    }
    result.bought = true;
    result.after.stars = now.stars - price;
    result.after.placed = now.placed + 1;
    if (result.after.placed < count || now.villa != now.max) {
        return result;
    }
    result.completes = true;
    result.after.max = now.max + 1 < kVillaCount ? now.max + 1 : kVillaCount - 1;
    result.redDot = now.max < kVillaCount - 1;
    result.opensMap = now.villa < kVillaCount - 1;
    return result;
}
/// Buys the next piece at the villa's own price.
constexpr VillaPurchase purchaseNextPiece(const VillaProgress& now) {
    return purchaseNextPiece(now, furnitureStarCost(now.villa));
}

// =================================================================================================
// [SECTION] Reveal
// =================================================================================================

/// Placed counts (after the purchase) whose piece pops in; the others fade in.
inline constexpr std::array<std::uint32_t, kVillaCount> kPopInAt{
    villaBits({11, 12, 15, 16}) | villaBitRange(19, 24),
    villaBits({8, 13, 14, 16}) | villaBitRange(17, 29),
    villaBits({5, 6, 9, 10, 11, 13, 14}) | villaBitRange(16, 27),
    villaBits({5, 6, 10, 11, 12, 13, 15}) | villaBitRange(16, 19) | villaBitRange(21, 26),
    villaBits({6, 15}) | villaBitRange(8, 13) | villaBitRange(16, 19) | villaBitRange(21, 26),
};
inline constexpr float kPopInDelay = 0.4f;

/// Pop-ins that wait longer than kPopInDelay.
inline constexpr std::array<std::array<int, 2>, 2> kLatePopIns{{{0, 15}, {1, 13}}};
inline constexpr float kLatePopInDelay = 1.0f;

enum class RevealEffect { PopIn, PopInSmall, FadeIn, FadeOutAndHide };

/// Something besides the piece that the reveal of a placed count animates: a linked part (piece
/// -1), a part inside a piece, or a piece itself (entry -1).
struct RevealExtra {
    int villa;
    int placed;
    int piece;
    int entry;
    RevealEffect effect;
    float delay;
};

inline constexpr std::array kRevealExtras{
    RevealExtra{0, 14, 12, -1, RevealEffect::FadeOutAndHide, 0.0f},
    RevealExtra{0, 8, 7, 1301, RevealEffect::PopInSmall, 1.0f},
    RevealExtra{0, 8, 7, 1302, RevealEffect::PopInSmall, 1.0f},
    RevealExtra{0, 24, 23, 1301, RevealEffect::PopInSmall, 0.3f},
    RevealExtra{0, 24, 23, 1302, RevealEffect::PopInSmall, 0.5f},
    RevealExtra{1, 13, -1, 1311, RevealEffect::PopIn, 1.2f},
    RevealExtra{3, 6, -1, 1326, RevealEffect::PopIn, 0.6f},
    RevealExtra{3, 3, -1, 1325, RevealEffect::FadeIn, 0.0f},
    RevealExtra{3, 8, -1, 1327, RevealEffect::FadeIn, 0.0f},
    RevealExtra{4, 20, -1, 1339, RevealEffect::FadeIn, 0.0f},
};

struct PieceReveal {
    bool popIn = false;
    float delay = 0.0f;
};

/// How the piece placed as the placed-th appears.
constexpr PieceReveal pieceReveal(int villa, int placed) {
    if (!hasVillaBit(kPopInAt[static_cast<std::size_t>(villaInRange(villa))], placed)) {
        return {};
    }
    for (const auto& late : kLatePopIns) {
        if (late[0] == villa && late[1] == placed) {
            return {true, kLatePopInDelay};
        }
    }
    return {true, kPopInDelay};
}

/// Whether an extra of this reveal animates the linked part, which then does not simply show.
constexpr bool revealAnimatesLinkedPart(int villa, int placed, int entry) {
    for (const RevealExtra& extra : kRevealExtras) {
        if (extra.villa == villa && extra.placed == placed && extra.piece < 0 &&
            extra.entry == entry) {
            return true;
        }
    }
    return false;
}

/// The wait after the reveal before the marker moves on: longer for the first villa's big
/// pieces.
constexpr float revealWait(int villa, int placed) {
    return villa == 0 && (placed == 8 || placed == 15 || placed == 24) ? 2.0f : 1.3f;
}

/// An old node goes after 1 s at once (the first pieces) or fades out over 1 s.
constexpr bool oldNodeHidesAtOnce(int villa, int piece) {
    return villa <= 2 ? (piece == 0 || piece == 1) : piece == 0;
}

// =================================================================================================
// [SECTION] Marker, camera, pan and pet
// =================================================================================================

/// Where the view and the pet go for a group of placed counts.
struct VillaCamera {
    engine::Vec2 view;
    /// The view's y on a tall screen.
    float tallViewY;
    engine::Vec2 pet;
};

struct VillaCameraEntry {
    int villa;
    /// The placed counts that share the entry.
    std::uint32_t placed;
    VillaCamera camera;
};

// Where the marker stands for the next piece, per villa (view points; 29 slots each).
inline constexpr std::array<std::array<engine::Vec2, kMaxVillaPieces>, kVillaCount> kMarkerTable{{
    {{{800.0f, 320.0f},  {880.0f, 780.0f},  {1105.0f, 750.0f},  {960.0f, 560.0f},
      {250.0f, 934.0f},  {540.0f, 994.0f},  {320.0f, 1214.0f},  {520.0f, 1234.0f},
      {650.0f, 934.0f},  {940.0f, 994.0f},  {720.0f, 1214.0f},  {920.0f, 1234.0f},
      {1050.0f, 934.0f}, {1340.0f, 994.0f}, {1120.0f, 1214.0f}, {1320.0f, 1234.0f},
      {1050.0f, 634.0f}, {1340.0f, 694.0f}, {1120.0f, 914.0f},  {1320.0f, 934.0f},
      {650.0f, 634.0f},  {940.0f, 694.0f},  {720.0f, 914.0f},   {920.0f, 934.0f},
      {0.0f, 0.0f},      {0.0f, 0.0f},      {0.0f, 0.0f},       {0.0f, 0.0f},
      {0.0f, 0.0f}}},
    {{{1000.0f, 600.0f}, {1100.0f, 700.0f}, {1150.0f, 800.0f},  {1250.0f, 1000.0f},
      {250.0f, 934.0f},  {540.0f, 994.0f},  {320.0f, 1214.0f},  {520.0f, 1234.0f},
      {650.0f, 934.0f},  {940.0f, 994.0f},  {720.0f, 1214.0f},  {920.0f, 1234.0f},
      {1050.0f, 934.0f}, {1340.0f, 994.0f}, {1120.0f, 1214.0f}, {1320.0f, 1234.0f},
      {1450.0f, 934.0f}, {1740.0f, 994.0f}, {1520.0f, 1214.0f}, {1720.0f, 1234.0f},
      {1850.0f, 934.0f}, {2140.0f, 994.0f}, {1920.0f, 1214.0f}, {2120.0f, 1234.0f},
      {1850.0f, 634.0f}, {2140.0f, 694.0f}, {1920.0f, 914.0f},  {2120.0f, 934.0f},
      {1450.0f, 634.0f}}},
    {{{250.0f, 934.0f},  {540.0f, 994.0f},  {320.0f, 1214.0f},  {520.0f, 1234.0f},
      {650.0f, 934.0f},  {940.0f, 994.0f},  {720.0f, 1214.0f},  {920.0f, 1234.0f},
      {1050.0f, 934.0f}, {1340.0f, 994.0f}, {1120.0f, 1214.0f}, {1320.0f, 1234.0f},
      {1050.0f, 634.0f}, {1340.0f, 694.0f}, {1120.0f, 914.0f},  {1320.0f, 934.0f},
      {650.0f, 634.0f},  {940.0f, 694.0f},  {720.0f, 914.0f},   {920.0f, 934.0f},
      {250.0f, 634.0f},  {540.0f, 694.0f},  {320.0f, 914.0f},   {520.0f, 934.0f},
      {250.0f, 334.0f},  {540.0f, 394.0f},  {320.0f, 614.0f},   {0.0f, 0.0f},
      {0.0f, 0.0f}}},
    {{{250.0f, 934.0f},  {540.0f, 994.0f},  {320.0f, 1214.0f},  {520.0f, 1234.0f},
      {650.0f, 934.0f},  {940.0f, 994.0f},  {720.0f, 1214.0f},  {920.0f, 1234.0f},
      {1050.0f, 934.0f}, {1340.0f, 994.0f}, {1120.0f, 1214.0f}, {1320.0f, 1234.0f},
      {1050.0f, 634.0f}, {1340.0f, 694.0f}, {1120.0f, 914.0f},  {1320.0f, 934.0f},
      {650.0f, 634.0f},  {940.0f, 694.0f},  {720.0f, 914.0f},   {920.0f, 934.0f},
      {250.0f, 634.0f},  {540.0f, 694.0f},  {320.0f, 914.0f},   {520.0f, 934.0f},
      {250.0f, 334.0f},  {540.0f, 394.0f},  {0.0f, 0.0f},       {0.0f, 0.0f},
      {0.0f, 0.0f}}},
    {{{250.0f, 834.0f},  {540.0f, 894.0f},  {320.0f, 1114.0f},  {520.0f, 1134.0f},
      {650.0f, 834.0f},  {940.0f, 894.0f},  {720.0f, 1114.0f},  {920.0f, 1134.0f},
      {1050.0f, 834.0f}, {1340.0f, 894.0f}, {1120.0f, 1114.0f}, {1320.0f, 1134.0f},
      {1050.0f, 534.0f}, {1340.0f, 594.0f}, {1120.0f, 814.0f},  {1320.0f, 834.0f},
      {650.0f, 534.0f},  {940.0f, 594.0f},  {720.0f, 814.0f},   {920.0f, 834.0f},
      {250.0f, 534.0f},  {540.0f, 594.0f},  {320.0f, 814.0f},   {520.0f, 834.0f},
      {250.0f, 834.0f},  {540.0f, 894.0f},  {0.0f, 0.0f},       {0.0f, 0.0f},
      {0.0f, 0.0f}}},
}};

/// Per villa: the camera for placed counts that no entry names, with the default pet position.
inline constexpr std::array<VillaCamera, kVillaCount> kCameraDefaults{{
    {{224.0f, 792.0f}, 792.0f, {936.0f, 930.0f}},
    {{470.0f, 792.0f}, 792.0f, {1090.0f, 340.0f}},
    {{752.0f, 488.0f}, 648.0f, {408.0f, 644.0f}},
    {{752.0f, 488.0f}, 648.0f, {408.0f, 644.0f}},
    {{752.0f, 538.0f}, 698.0f, {408.0f, 544.0f}},
}};

inline constexpr std::array kCameraTable{
    VillaCameraEntry{0, 0xfu, {{224.0f, 792.0f}, 792.0f, {936.0f, 930.0f}}},
    VillaCameraEntry{0, 0xf0u, {{752.0f, 488.0f}, 648.0f, {408.0f, 644.0f}}},
    VillaCameraEntry{0, 0xf00u, {{352.0f, 488.0f}, 648.0f, {808.0f, 644.0f}}},
    VillaCameraEntry{0, 0xf000u, {{-48.0f, 488.0f}, 648.0f, {1208.0f, 644.0f}}},
    VillaCameraEntry{0, 0xf0000u, {{-48.0f, 618.0f}, 778.0f, {1208.0f, 1104.0f}}},
    VillaCameraEntry{0, 0xf00000u, {{352.0f, 618.0f}, 778.0f, {808.0f, 1104.0f}}},
    VillaCameraEntry{1, 0xau, {{330.0f, 488.0f}, 648.0f, {1330.0f, 754.0f}}},
    VillaCameraEntry{1, 0xf0u, {{1152.0f, 488.0f}, 648.0f, {408.0f, 644.0f}}},
    VillaCameraEntry{1, 0xf00u, {{752.0f, 488.0f}, 648.0f, {808.0f, 644.0f}}},
    VillaCameraEntry{1, 0xf000u, {{352.0f, 488.0f}, 648.0f, {1208.0f, 644.0f}}},
    VillaCameraEntry{1, 0xf0000u, {{-48.0f, 488.0f}, 648.0f, {1608.0f, 644.0f}}},
    VillaCameraEntry{1, 0xf00000u, {{-448.0f, 488.0f}, 648.0f, {1950.0f, 644.0f}}},
    VillaCameraEntry{1, 0xf000000u, {{-448.0f, 618.0f}, 778.0f, {1950.0f, 1104.0f}}},
    VillaCameraEntry{1, 0x10000000u, {{110.0f, 778.0f}, 792.0f, {1450.0f, 944.0f}}},
    VillaCameraEntry{2, 0xfu, {{752.0f, 488.0f}, 648.0f, {408.0f, 644.0f}}},
    VillaCameraEntry{2, 0xf0u, {{352.0f, 488.0f}, 648.0f, {808.0f, 644.0f}}},
    VillaCameraEntry{2, 0xf00u, {{-48.0f, 488.0f}, 648.0f, {1208.0f, 644.0f}}},
    VillaCameraEntry{2, 0xf000u, {{-48.0f, 618.0f}, 778.0f, {1208.0f, 1104.0f}}},
    VillaCameraEntry{2, 0xf0000u, {{352.0f, 618.0f}, 778.0f, {808.0f, 1104.0f}}},
    VillaCameraEntry{2, 0xf00000u, {{752.0f, 618.0f}, 778.0f, {408.0f, 1104.0f}}},
    VillaCameraEntry{2, 0x7000000u, {{790.0f, 792.0f}, 792.0f, {370.0f, 930.0f}}},
    VillaCameraEntry{3, 0xfu, {{752.0f, 488.0f}, 648.0f, {408.0f, 644.0f}}},
    VillaCameraEntry{3, 0xf0u, {{352.0f, 488.0f}, 648.0f, {808.0f, 644.0f}}},
    VillaCameraEntry{3, 0xf00u, {{-48.0f, 488.0f}, 648.0f, {1208.0f, 644.0f}}},
    VillaCameraEntry{3, 0xf000u, {{-48.0f, 618.0f}, 778.0f, {1208.0f, 1104.0f}}},
    VillaCameraEntry{3, 0xf0000u, {{352.0f, 618.0f}, 778.0f, {808.0f, 1104.0f}}},
    VillaCameraEntry{3, 0xf00000u, {{752.0f, 618.0f}, 778.0f, {408.0f, 1104.0f}}},
    VillaCameraEntry{3, 0x3000000u, {{765.0f, 792.0f}, 792.0f, {395.0f, 930.0f}}},
    VillaCameraEntry{4, 0xfu, {{752.0f, 538.0f}, 698.0f, {408.0f, 544.0f}}},
    VillaCameraEntry{4, 0xf0u, {{352.0f, 538.0f}, 698.0f, {808.0f, 544.0f}}},
    VillaCameraEntry{4, 0xf00u, {{-48.0f, 538.0f}, 698.0f, {1208.0f, 544.0f}}},
    VillaCameraEntry{4, 0xf000u, {{-48.0f, 668.0f}, 742.0f, {1208.0f, 1004.0f}}},
    VillaCameraEntry{4, 0xf0000u, {{352.0f, 668.0f}, 742.0f, {808.0f, 1004.0f}}},
    VillaCameraEntry{4, 0xf00000u, {{752.0f, 668.0f}, 742.0f, {408.0f, 1004.0f}}},
    VillaCameraEntry{4, 0x3000000u, {{765.0f, 538.0f}, 698.0f, {395.0f, 544.0f}}},
};

/// The camera for a placed count of a villa.
constexpr const VillaCamera& villaCamera(int villa, int placed) {
    for (const VillaCameraEntry& entry : kCameraTable) {
        if (entry.villa == villa && hasVillaBit(entry.placed, placed)) {
            return entry.camera;
        }
    }
    return kCameraDefaults[static_cast<std::size_t>(villaInRange(villa))];
}
constexpr engine::Vec2 cameraViewPosition(const VillaCamera& camera, bool tall) {
    return {camera.view.x, tall ? camera.tallViewY : camera.view.y};
}

/// The marker's place for the next piece (view points).
constexpr engine::Vec2 markerPosition(int villa, int placed) {
    const int slot = placed < 0 ? 0 : (placed >= kMaxVillaPieces ? kMaxVillaPieces - 1 : placed);
    return kMarkerTable[static_cast<std::size_t>(villaInRange(villa))]
                       [static_cast<std::size_t>(slot)];
}
/// The buy panel stands at the marker with its x kept on the view.
constexpr engine::Vec2 panelPosition(int villa, int placed) {
    engine::Vec2 p = markerPosition(villa, placed);
    const float maxX = villaInfo(villa).panelMaxX;
    p.x = p.x < kPanelMinX ? kPanelMinX : (p.x > maxX ? maxX : p.x);
    return p;
}

inline constexpr float kScreenWidth = 720.0f;
inline constexpr float kScreenHeight = 1280.0f;
inline constexpr float kTallScreenHeight = 1440.0f;

/// The view's position kept so that the view covers the screen.
engine::Vec2 clampViewPosition(engine::Vec2 position, engine::Size size, engine::Vec2 anchor,
                               bool tall);
/// The pet's position kept on the villa.
engine::Vec2 clampPetPosition(int villa, engine::Vec2 position);
/// Where on the screen the view at a position shows a point of the view (anchor 0.5, 0.5).
engine::Vec2 viewPointOnScreen(int villa, engine::Vec2 viewPosition, engine::Vec2 point);

/// The two control points of a star's curve from the star counter to the marker.
std::pair<engine::Vec2, engine::Vec2> starFlyControls(engine::Vec2 from, engine::Vec2 to);

inline constexpr int kPetTipCount = 22;
inline constexpr int kPetTipFirstRow = 213;
/// The tips that are broken into two lines and fitted into the bubble.
inline constexpr std::uint32_t kTwoLineTips =
    villaBitRange(1, 7) | villaBits({12, 14, 15, 17, 18, 20});

// =================================================================================================
// [SECTION] Villa map
// =================================================================================================

/// What the store holds of one villa, as the map shows it.
struct VillaMapFlags {
    bool unlocked = false;
    bool complete = false;
    int placed = 0;
};

/// One card of the villa map.
struct VillaMapCard {
    /// The lock shows and the picture is greyed: not unlocked, or the villa whose unlock the gift
    /// is about to play.
    bool locked = false;
    bool complete = false;
    /// The progress group shows: unlocked and not complete.
    bool inProgress = false;
    int placed = 0;
    int count = 0;
};

constexpr VillaMapCard villaMapCard(int villa, const VillaMapFlags& flags, int max,
                                    bool giftPending) {
    VillaMapCard card;
    card.locked = !flags.unlocked || (giftPending && villa == max);
    card.complete = flags.complete;
    card.inProgress = flags.unlocked && !flags.complete;
    card.count = villaPieceCount(villa);
    card.placed = placedInRange(villa, flags.placed);
    return card;
}

/// Where the map's list scrolls on opening, and over how long.
struct VillaMapScroll {
    bool toBottom = false;
    float seconds = 0.0f;
};

/// The first two villas sit at the top of the list, the others further down; the gift of a
/// later villa jumps there at once so that its unlock plays in view.
constexpr VillaMapScroll villaMapScroll(int max, bool giftPending) {
    if (max <= 1) {
        return {false, 1.0f};
    }
    if (max == 2 || !giftPending) {
        return {true, 2.0f};
    }
    return {true, 0.0f};
}

/// The red dot beside the card of the highest unlocked villa (list points).
inline constexpr std::array<engine::Vec2, kVillaCount> kVillaMapRedDot{{
    {685.04f, 1798.39f},
    {685.04f, 1437.39f},
    {685.04f, 1076.39f},
    {685.04f, 715.39f},
    {685.04f, 354.39f},
}};
/// The cards stand this far apart in the list.
inline constexpr float kVillaMapCardSpacing = 361.0f;
/// The unlock particles and the sweep light of villa v stand at these points less v card
/// spacings (list points).
inline constexpr engine::Vec2 kVillaMapUnlockAt{359.0f, 1630.18f};
inline constexpr engine::Vec2 kVillaMapSweepAt{30.0f, 1484.18f};
