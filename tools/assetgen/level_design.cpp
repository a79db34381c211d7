#include "tools/assetgen/level_design.h"

#include <cmath>

namespace assetgen {

namespace {

using K = SectionKind;

LevelDesign GarageRock() {
    LevelDesign design;
    design.level = 1;
    design.song = "NeonTerror";
    design.style = Style::GarageRock;
    design.bpm = 136;
    design.markerBeats = {94.5, 192, 288};
    design.markerSeconds = {41.691f, 84.706f, 127.059f};
    design.tonic = 40;  // E minor, the open string of a garage band
    design.seed = 0x4E454F4E;
    // Stage 2 opens with a pickup a beat and a half before the bar.
    design.sections = {{0, K::Intro},    {16, K::Verse}, {48, K::Drop},   {80, K::Break},
                       {94.5, K::Verse}, {128, K::Drop}, {160, K::Break}, {176, K::Build},
                       {192, K::Solo},   {224, K::Drop}, {256, K::Break}, {272, K::Build},
                       {288, K::Drop},   {320, K::Solo}, {352, K::Outro}, {376, K::End}};
    return design;
}

LevelDesign PartyElectro() {
    LevelDesign design;
    design.level = 2;
    design.song = "Ellectro";
    design.style = Style::PartyElectro;
    design.bpm = 140;
    design.markerBeats = {96, 320, 448};
    design.markerSeconds = {41.143f, 137.143f, 192.0f};
    design.tonic = 41;  // F minor
    design.seed = 0x454C4543;
    design.sections = {{0, K::Intro},   {16, K::Verse},  {48, K::Build},  {64, K::Drop},   {88, K::Break},
                       {96, K::Verse},  {128, K::Build}, {144, K::Drop},  {176, K::Break}, {208, K::Build},
                       {224, K::Drop},  {256, K::Verse}, {288, K::Build}, {304, K::Drop},  {320, K::Break},
                       {352, K::Build}, {368, K::Drop},  {400, K::Verse}, {432, K::Build}, {448, K::Drop},
                       {480, K::Break}, {496, K::Build}, {512, K::Drop},  {544, K::Outro}, {560, K::End}};
    return design;
}

LevelDesign ClubHouse() {
    LevelDesign design;
    design.level = 3;
    design.song = "Thunderrr";
    design.style = Style::ClubHouse;
    design.bpm = 124;
    design.markerBeats = {192, 352, 480};
    design.markerSeconds = {92.903f, 170.323f, 232.258f};
    design.tonic = 50;  // D minor
    design.seed = 0x54485544;
    design.sections = {{0, K::Intro},   {32, K::Verse},  {64, K::Build},  {80, K::Drop},   {112, K::Verse},
                       {144, K::Break}, {160, K::Build}, {176, K::Drop},  {192, K::Break}, {224, K::Verse},
                       {256, K::Build}, {272, K::Drop},  {304, K::Break}, {320, K::Build}, {336, K::Drop},
                       {352, K::Verse}, {384, K::Build}, {400, K::Drop},  {432, K::Break}, {448, K::Build},
                       {464, K::Drop},  {480, K::Break}, {496, K::Verse}, {528, K::Build}, {544, K::Drop},
                       {576, K::Outro}, {592, K::End}};
    return design;
}

LevelDesign Techno() {
    LevelDesign design;
    design.level = 4;
    design.song = "ExtreemRiff";
    design.style = Style::Techno;
    design.bpm = 136;
    design.markerBeats = {64, 192, 352};
    design.markerSeconds = {28.235f, 84.706f, 155.294f};
    design.tonic = 45;  // A minor
    design.seed = 0x54454348;
    design.sections = {{0, K::Intro},   {16, K::Verse},  {48, K::Build},  {64, K::Drop},   {96, K::Break},
                       {112, K::Verse}, {144, K::Build}, {160, K::Drop},  {192, K::Break}, {208, K::Verse},
                       {240, K::Build}, {256, K::Drop},  {288, K::Break}, {304, K::Verse}, {336, K::Build},
                       {352, K::Drop},  {384, K::Break}, {400, K::Build}, {416, K::Drop},  {448, K::Outro},
                       {464, K::End}};
    return design;
}

LevelDesign IslandTrance() {
    LevelDesign design;
    design.level = 5;
    design.song = "LaserBlazer";
    design.style = Style::IslandTrance;
    design.bpm = 136;
    design.markerBeats = {208, 432, 656};
    design.markerSeconds = {91.765f, 190.588f, 289.411f};
    design.tonic = 47;  // B minor
    design.seed = 0x4C415345;
    design.sections = {{0, K::Intro},   {32, K::Verse},  {64, K::Build},  {80, K::Drop},   {112, K::Verse},
                       {144, K::Break}, {176, K::Build}, {192, K::Drop},  {208, K::Break}, {240, K::Verse},
                       {272, K::Build}, {288, K::Drop},  {320, K::Break}, {352, K::Verse}, {384, K::Build},
                       {400, K::Drop},  {432, K::Break}, {464, K::Build}, {480, K::Drop},  {512, K::Verse},
                       {544, K::Break}, {576, K::Build}, {592, K::Drop},  {624, K::Break}, {640, K::Build},
                       {656, K::Drop},  {688, K::Break}, {720, K::Build}, {736, K::Drop},  {784, K::Outro},
                       {808, K::End}};
    return design;
}

}  // namespace

std::uint32_t LevelDesign::MicrosPerQuarter() const { return static_cast<std::uint32_t>(std::lround(60e6 / bpm)); }

const std::vector<LevelDesign>& LevelDesigns() {
    static const std::vector<LevelDesign> designs = {GarageRock(), PartyElectro(), ClubHouse(), Techno(),
                                                     IslandTrance()};
    return designs;
}

}  // namespace assetgen
