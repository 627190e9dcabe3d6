// Samples, grid steps and pitches of a graph view against decimal values
// computed independently (34 digits, halves away from zero, the samples
// accumulated step by step).

#include "ui/win_graph/graph_samples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "df/text.h"
#include "ui/document/data_graph.h"

namespace ui {
namespace {

// index counts from the left edge of the view. The value stays text until df::MustLoad reads it,
// because a literal such as -50000.012732806546 would be rounded as a double, whose neighbours
// near 50000 lie about 7e-12 apart.
struct sampleAt {
  int index;
  const char* value;
};
// count is one more than width because both edges are sampled: at width 400 the columns run from 0
// to 400 with the centre at 200. An odd width has its centre at the half rounded up, 201 for 401
// and 1 for 1.
struct samplesCase {
  const char* offset;
  int scale;
  double width;
  int count;
  std::vector<sampleAt> at;
};

TEST(GraphSamples, OnePerPixelColumnAccumulated) {
  const std::vector<samplesCase> cases = {
      {"0", 0, 1, 2, {{0, "-0.02"}, {1, "0.00"}}},
      {"0",
       0,
       400,
       401,
       {{0, "-4.00"}, {1, "-3.98"}, {2, "-3.96"}, {200, "0.00"}, {399, "3.98"}, {400, "4.00"}}},
      {"0.123",
       7,
       401,
       402,
       {{0, "-2.984861460"},
        {1, "-2.970647834"},
        {2, "-2.956434208"},
        {201, "-0.127922634"},
        {400, "2.700588940"},
        {401, "2.714802566"}}},
      {"-1234.5678",
       -33,
       1920,
       1921,
       {{0, "1138.52568884"},
        {1, "1138.62575262"},
        {2, "1138.72581640"},
        {960, "1234.58691764"},
        {1919, "1330.54808266"},
        {1920, "1330.64814644"}}},
      {"50000",
       150,
       1920,
       1921,
       {{0, "-50000.012732806546"},
        {1, "-50000.012719543748"},
        {2, "-50000.012706280950"},
        {960, "-50000.000000520466"},
        {1919, "-49999.987281497184"},
        {1920, "-49999.987268234386"}}},
  };
  for (const samplesCase& c : cases) {
    SCOPED_TRACE(std::string(c.offset) + " step " + std::to_string(c.scale) + " width " +
                 std::to_string(c.width));
    // The centre column holds the snapped offset with its sign turned: -1234.5678 at step -33 is
    // 12337.81 pixels of 0.10006378 units, which snaps to 12338 and gives +1234.58691764.
    const ng::ComplexList s =
        graphSamples(IntoGraphOffset(df::MustLoad(c.offset)), GraphScale{c.scale}, c.width);
    // Fatal because the loop below indexes up to the last column; a shorter list would be read
    // past its end.
    ASSERT_EQ(s.size(), c.count);
    for (const sampleAt& a : c.at) {
      // Compared without a tolerance, since a wrong rounding anywhere in the accumulation shows up
      // only in the last digits.
      EXPECT_TRUE(df::ExactlyEqual(s[a.index].X, df::MustLoad(a.value)))
          << a.index << ": " << s[a.index].X << " != " << a.value;
      // The samples are complex values on the real axis, so the imaginary part has to be zero
      // itself and not a small remainder.
      EXPECT_TRUE(s[a.index].Y.ExactlyZero());
    }
  }
}

// Width 10 has its centre at column 5, so the origin belongs in column 5 + 3 = 8. The first column
// is -8 × 0.02 = -0.16, and eight additions of 0.02 have to arrive at zero exactly.
TEST(GraphSamples, ColumnOfTheOriginFollowsTheSnappedOffset) {
  // 0.05 units at 0.02 per pixel snaps to 3 pixels (2.5 rounded away from 0):
  // the value 0 then lies 3 columns right of the centre column.
  const ng::ComplexList s = graphSamples(IntoGraphOffset(df::MustLoad("0.05")), GraphScale{0}, 10);
  ASSERT_EQ(s.size(), 11);
  EXPECT_TRUE(s[8].X.ExactlyZero()) << s[8].X;
  // Three whole pixels left of the origin; an offset that was not snapped would leave -0.05 here.
  EXPECT_TRUE(df::ExactlyEqual(s[5].X, df::MustLoad("-0.06")));
  // A view without width still yields one sample, by the same rule of width + 1.
  EXPECT_EQ(graphSamples(IntoGraphOffset(df::Zero), GraphScale{0}, 0).size(), 1);
}

// The distance between grid lines, once as a power of ten in axis units and once in whole pixels.
// At step 0 that is 10^0 = 1 unit, and 1 / 0.02 = 50 pixels.
struct gridRow {
  int step;
  int exponent;
  int pitch;
};

// The grid distance changes to the next power of ten where the leading digit of the units per
// pixel crosses 5, which keeps the pitch between 20 and 200 pixels. At step 28 a pixel is about
// 0.0051 units and a distance of 1 gives 196 pixels; at step 29 it is about 0.00486, the distance
// drops to 0.1 and the pitch to 21.
TEST(GraphGrid, StepFromTheLeadingDigitAndPitchForEveryZoomStep) {
  const std::vector<gridRow> rows = {
      {-150, 3, 33},  {-149, 3, 35},  {-148, 3, 37},  {-147, 3, 38},  {-146, 3, 40},
      {-145, 3, 42},  {-144, 3, 44},  {-143, 3, 47},  {-142, 3, 49},  {-141, 3, 51},
      {-140, 3, 54},  {-139, 3, 57},  {-138, 3, 60},  {-137, 3, 63},  {-136, 3, 66},
      {-135, 3, 69},  {-134, 3, 72},  {-133, 3, 76},  {-132, 3, 80},  {-131, 3, 84},
      {-130, 3, 88},  {-129, 3, 92},  {-128, 3, 97},  {-127, 3, 102}, {-126, 3, 107},
      {-125, 3, 112}, {-124, 3, 118}, {-123, 3, 124}, {-122, 3, 130}, {-121, 3, 136},
      {-120, 3, 143}, {-119, 3, 150}, {-118, 3, 158}, {-117, 3, 166}, {-116, 3, 174},
      {-115, 3, 183}, {-114, 3, 192}, {-113, 2, 20},  {-112, 2, 21},  {-111, 2, 22},
      {-110, 2, 23},  {-109, 2, 25},  {-108, 2, 26},  {-107, 2, 27},  {-106, 2, 28},
      {-105, 2, 30},  {-104, 2, 31},  {-103, 2, 33},  {-102, 2, 34},  {-101, 2, 36},
      {-100, 2, 38},  {-99, 2, 40},   {-98, 2, 42},   {-97, 2, 44},   {-96, 2, 46},
      {-95, 2, 49},   {-94, 2, 51},   {-93, 2, 54},   {-92, 2, 56},   {-91, 2, 59},
      {-90, 2, 62},   {-89, 2, 65},   {-88, 2, 68},   {-87, 2, 72},   {-86, 2, 75},
      {-85, 2, 79},   {-84, 2, 83},   {-83, 2, 87},   {-82, 2, 92},   {-81, 2, 96},
      {-80, 2, 101},  {-79, 2, 106},  {-78, 2, 111},  {-77, 2, 117},  {-76, 2, 123},
      {-75, 2, 129},  {-74, 2, 135},  {-73, 2, 142},  {-72, 2, 149},  {-71, 2, 157},
      {-70, 2, 164},  {-69, 2, 173},  {-68, 2, 181},  {-67, 2, 190},  {-66, 2, 200},
      {-65, 1, 21},   {-64, 1, 22},   {-63, 1, 23},   {-62, 1, 24},   {-61, 1, 25},
      {-60, 1, 27},   {-59, 1, 28},   {-58, 1, 30},   {-57, 1, 31},   {-56, 1, 33},
      {-55, 1, 34},   {-54, 1, 36},   {-53, 1, 38},   {-52, 1, 40},   {-51, 1, 42},
      {-50, 1, 44},   {-49, 1, 46},   {-48, 1, 48},   {-47, 1, 50},   {-46, 1, 53},
      {-45, 1, 56},   {-44, 1, 58},   {-43, 1, 61},   {-42, 1, 64},   {-41, 1, 68},
      {-40, 1, 71},   {-39, 1, 75},   {-38, 1, 78},   {-37, 1, 82},   {-36, 1, 86},
      {-35, 1, 91},   {-34, 1, 95},   {-33, 1, 100},  {-32, 1, 105},  {-31, 1, 110},
      {-30, 1, 116},  {-29, 1, 121},  {-28, 1, 128},  {-27, 1, 134},  {-26, 1, 141},
      {-25, 1, 148},  {-24, 1, 155},  {-23, 1, 163},  {-22, 1, 171},  {-21, 1, 179},
      {-20, 1, 188},  {-19, 1, 198},  {-18, 0, 21},   {-17, 0, 22},   {-16, 0, 23},
      {-15, 0, 24},   {-14, 0, 25},   {-13, 0, 27},   {-12, 0, 28},   {-11, 0, 29},
      {-10, 0, 31},   {-9, 0, 32},    {-8, 0, 34},    {-7, 0, 36},    {-6, 0, 37},
      {-5, 0, 39},    {-4, 0, 41},    {-3, 0, 43},    {-2, 0, 45},    {-1, 0, 48},
      {0, 0, 50},     {1, 0, 52},     {2, 0, 55},     {3, 0, 58},     {4, 0, 61},
      {5, 0, 64},     {6, 0, 67},     {7, 0, 70},     {8, 0, 74},     {9, 0, 78},
      {10, 0, 81},    {11, 0, 86},    {12, 0, 90},    {13, 0, 94},    {14, 0, 99},
      {15, 0, 104},   {16, 0, 109},   {17, 0, 115},   {18, 0, 120},   {19, 0, 126},
      {20, 0, 133},   {21, 0, 139},   {22, 0, 146},   {23, 0, 154},   {24, 0, 161},
      {25, 0, 169},   {26, 0, 178},   {27, 0, 187},   {28, 0, 196},   {29, -1, 21},
      {30, -1, 22},   {31, -1, 23},   {32, -1, 24},   {33, -1, 25},   {34, -1, 26},
      {35, -1, 28},   {36, -1, 29},   {37, -1, 30},   {38, -1, 32},   {39, -1, 34},
      {40, -1, 35},   {41, -1, 37},   {42, -1, 39},   {43, -1, 41},   {44, -1, 43},
      {45, -1, 45},   {46, -1, 47},   {47, -1, 50},   {48, -1, 52},   {49, -1, 55},
      {50, -1, 57},   {51, -1, 60},   {52, -1, 63},   {53, -1, 66},   {54, -1, 70},
      {55, -1, 73},   {56, -1, 77},   {57, -1, 81},   {58, -1, 85},   {59, -1, 89},
      {60, -1, 93},   {61, -1, 98},   {62, -1, 103},  {63, -1, 108},  {64, -1, 114},
      {65, -1, 119},  {66, -1, 125},  {67, -1, 131},  {68, -1, 138},  {69, -1, 145},
      {70, -1, 152},  {71, -1, 160},  {72, -1, 168},  {73, -1, 176},  {74, -1, 185},
      {75, -1, 194},  {76, -2, 20},   {77, -2, 21},   {78, -2, 22},   {79, -2, 24},
      {80, -2, 25},   {81, -2, 26},   {82, -2, 27},   {83, -2, 29},   {84, -2, 30},
      {85, -2, 32},   {86, -2, 33},   {87, -2, 35},   {88, -2, 37},   {89, -2, 38},
      {90, -2, 40},   {91, -2, 42},   {92, -2, 45},   {93, -2, 47},   {94, -2, 49},
      {95, -2, 52},   {96, -2, 54},   {97, -2, 57},   {98, -2, 60},   {99, -2, 63},
      {100, -2, 66},  {101, -2, 69},  {102, -2, 72},  {103, -2, 76},  {104, -2, 80},
      {105, -2, 84},  {106, -2, 88},  {107, -2, 93},  {108, -2, 97},  {109, -2, 102},
      {110, -2, 107}, {111, -2, 112}, {112, -2, 118}, {113, -2, 124}, {114, -2, 130},
      {115, -2, 137}, {116, -2, 144}, {117, -2, 151}, {118, -2, 158}, {119, -2, 166},
      {120, -2, 174}, {121, -2, 183}, {122, -2, 192}, {123, -3, 20},  {124, -3, 21},
      {125, -3, 22},  {126, -3, 23},  {127, -3, 25},  {128, -3, 26},  {129, -3, 27},
      {130, -3, 28},  {131, -3, 30},  {132, -3, 31},  {133, -3, 33},  {134, -3, 35},
      {135, -3, 36},  {136, -3, 38},  {137, -3, 40},  {138, -3, 42},  {139, -3, 44},
      {140, -3, 46},  {141, -3, 49},  {142, -3, 51},  {143, -3, 54},  {144, -3, 56},
      {145, -3, 59},  {146, -3, 62},  {147, -3, 65},  {148, -3, 68},  {149, -3, 72},
      {150, -3, 75}};
  // One row for each step from -150 to 150, both ends included; the check notices a row lost while
  // the table is edited.
  ASSERT_EQ(rows.size(), 301u);
  for (const gridRow& r : rows) {
    SCOPED_TRACE(r.step);
    // The distance is compared exactly, as it has to be a pure power of ten for each step.
    EXPECT_TRUE(df::ExactlyEqual(getGridSize(GraphScale{r.step}), df::E(r.exponent)))
        << getGridSize(GraphScale{r.step});
    // The pitch is rounded to the nearest pixel: step -66 gives 100 / 0.5008 = 199.7, hence 200.
    EXPECT_EQ(getGridPixelSize(GraphScale{r.step}), r.pitch);
  }
  // Beyond the slider's range the step saturates like the zoom itself.
  EXPECT_EQ(getGridPixelSize(GraphScale{1000}), getGridPixelSize(GraphScale{150}));
}

// The two axes get different offsets and zoom steps, so that a mix-up of x and y changes the
// results.
TEST(GraphAuxInfo, OriginInWholePixelsAndPitchPerAxis) {
  // Sampled for a width of 4 although the view below is 400 wide: the list has to be passed
  // through as given, not built again from the view size.
  const ng::ComplexList samples = graphSamples(IntoGraphOffset(df::Zero), GraphScale{0}, 4);
  const auxInfoP a = getAuxInfo(
      IntoGraphOffset(df::MustLoad("0.05")), IntoGraphOffset(df::MustLoad("-0.07")), GraphScale{0},
      GraphScale{-19}, ExprBlank(), samples, ng::EmptyUnit(), {400.0, 300.0});
  // 0.05 / 0.02 = 2.5 → 3; −0.07 / (0.02 × 1.05^19 = 0.050539) = −1.385… → −1.
  EXPECT_EQ(a->originDelta[0], 3.0);
  // The negative side tells rounding to the nearest pixel from rounding down, which would give -2.
  EXPECT_EQ(a->originDelta[1], -1.0);
  EXPECT_EQ(a->gridSize[0], 50.0);
  // At step -19 the grid distance is 10 units, and 10 / 0.050539 = 197.87 rounds to 198.
  EXPECT_EQ(a->gridSize[1], 198.0);
  EXPECT_EQ(a->viewSize[0], 400.0);
  EXPECT_TRUE(a->samples.SameAs(samples));
}

// Both records are made from the same arguments and still have to differ, so the comparison goes
// by record and not by content. Code that compares them sees each call of makeGraphP as a change.
TEST(GraphParams, EveryChangeIsANewRecord) {
  const ng::ComplexList s = graphSamples(IntoGraphOffset(df::Zero), GraphScale{0}, 2);
  const GraphPP a = makeGraphP(s, ng::EmptyUnit(), ng::Dimension(), ng::Dimension());
  const GraphPP b = makeGraphP(s, ng::EmptyUnit(), ng::Dimension(), ng::Dimension());
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->VariableSamples.SameAs(s));
}

}  // namespace
}  // namespace ui
