/*
 * Checks the video decoders made by CDecoderFactory: which codes yield one, what output format
 * they announce, and whether clips decode byte for byte to reference pictures. CStreamClip cuts a
 * clip file into units, Begin creates and starts a decoder, and the units then go to DecodeVideo
 * in order. Further tests feed pictures of the wrong size, short output areas and parameter sets
 * alone, where the reported output length must be 0.
 */
#include "CDecoderFactory.h"
#include "CH265VideoDecoder.h"
#include "CStreamClip.h"
#include "CVideoDecoderBase.h"
#include "VeskoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The hevc flag tells CStreamClip how to read the file and fourcc selects the decoder, so both
// must name the same codec. Width and height must be those of the clip, since the reference is
// divided by them.
struct ClipCase {
    const char* file;
    bool hevc;
    unsigned int fourcc;
    int width;
    int height;
};

// Each clip needs a companion file with ".yuv" added to its name, holding the expected pictures
// one after another.
const ClipCase kClips[] = {
    {"h264_176x144.264", false, CDecoderFactory::FOURCC_H264, 176, 144},
    {"h264_320x240.264", false, CDecoderFactory::FOURCC_H264, 320, 240},
    {"hevc_176x144.265", true, CDecoderFactory::FOURCC_HEVC, 176, 144},
};

tagBITMAPINFOHEADER InputHeader(unsigned int fourcc, int width, int height)
{
    tagBITMAPINFOHEADER in = {};
    in.biSize = 40;
    in.biWidth = width;
    in.biHeight = height;
    in.biCompression = fourcc;
    return in;
}

// A decoder begun for the format; null on failure.
std::unique_ptr<CVideoDecoderBase> Begin(unsigned int fourcc, int width, int height,
                                         tagBITMAPINFOHEADER& out)
{
    std::unique_ptr<CVideoDecoderBase> decoder(CDecoderFactory::CreateVideoDecoder(fourcc));
    tagBITMAPINFOHEADER in = InputHeader(fourcc, width, height);
    // The order matters: GetFormat fills out, which DecodeBegin then receives. The first failure
    // stops the chain, and the unique_ptr deletes the decoder.
    if (!decoder || !decoder->GetFormat(in, out) || !decoder->DecodeBegin(in, out))
        return nullptr;
    return decoder;
}

} // namespace

// Codes must match exactly: the lower-case spelling and the alternative name H265 are both
// refused.
TEST(VideoDecoder, FactoryKnowsH264AndHevcOnly)
{
    struct Case {
        const char* fourcc;
        bool known;
    };
    const Case cases[] = {{"H264", true}, {"HEVC", true}, {"H265", false}, {"h264", false},
                          {"YV12", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fourcc);
        unsigned int word;
        // Copies the four characters in memory order and leaves out the terminator.
        std::memcpy(&word, c.fourcc, 4);
        std::unique_ptr<CVideoDecoderBase> decoder(CDecoderFactory::CreateVideoDecoder(word));
        EXPECT_EQ(decoder != nullptr, c.known);
    }
}

TEST(VideoDecoder, OutputFormatIsYV12OfTheStreamSize)
{
    for (unsigned int fourcc : {CDecoderFactory::FOURCC_H264, CDecoderFactory::FOURCC_HEVC}) {
        SCOPED_TRACE(fourcc);
        std::unique_ptr<CVideoDecoderBase> decoder(CDecoderFactory::CreateVideoDecoder(fourcc));
        tagBITMAPINFOHEADER in = InputHeader(fourcc, 1280, 720);
        tagBITMAPINFOHEADER out = {};
        ASSERT_TRUE(decoder->GetFormat(in, out));
        EXPECT_EQ(out.biWidth, 1280);
        EXPECT_EQ(out.biHeight, 720);
        // 1280 * 720 is 921600 luma bytes, and the two quarter-size chroma planes add 460800.
        EXPECT_EQ(out.biSizeImage, 1382400u);
        EXPECT_EQ(out.biCompression, CVideoOutput::SUPPORTED_COMPRESSION);

        in = InputHeader(fourcc, 0, 720);
        EXPECT_FALSE(decoder->GetFormat(in, out));
        in = InputHeader(fourcc, 65535, 65535);
        // At one and a half bytes per pixel this would need about 6.4 thousand million bytes, more
        // than a 32-bit size can express.
        EXPECT_FALSE(decoder->GetFormat(in, out)) << "a picture no frame pool could hold";
    }
}

// Every access unit gives the picture ffmpeg decodes from the same clip, in YV12.
TEST(VideoDecoder, ClipsDecodeToTheReferencePictures)
{
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.file);
        CStreamClip clip;
        ASSERT_TRUE(clip.Load(ClipPath(c.file), c.hevc));
        const std::vector<unsigned char> reference = ReadFile(ClipPath(c.file) + ".yuv");
        const size_t size = static_cast<size_t>(c.width) * c.height * 3 / 2;
        // Requires one reference picture per unit. This also keeps the comparisons below inside
        // the reference data.
        ASSERT_EQ(reference.size(), clip.Units().size() * size);
        // Decoding starts with this unit, so it must not depend on earlier pictures.
        EXPECT_TRUE(clip.Units().front().key);

        tagBITMAPINFOHEADER out = {};
        std::unique_ptr<CVideoDecoderBase> decoder = Begin(c.fourcc, c.width, c.height, out);
        ASSERT_TRUE(decoder);
        ASSERT_EQ(out.biSizeImage, size);
        for (size_t i = 0; i < clip.Units().size(); ++i) {
            // A copy gives the decoder a writable buffer and leaves the clip as it was.
            std::vector<unsigned char> unit = clip.Units()[i].bytes;
            std::vector<unsigned char> picture(size);
            // Passed in as the room available and returned as the bytes written, so it is set anew
            // for every unit.
            long outLen = static_cast<long>(size);
            ASSERT_TRUE(decoder->DecodeVideo(unit.data(), static_cast<long>(unit.size()),
                                             picture.data(), outLen))
                << "unit " << i;
            ASSERT_EQ(outLen, static_cast<long>(size)) << "unit " << i;
            // Picture i starts at i * size, which is 38016 bytes per step for 176x144. The
            // temporary from ToI420 lives until the whole expression ends, so its iterator stays
            // valid during the comparison.
            ASSERT_TRUE(std::equal(reference.begin() + i * size, reference.begin() + (i + 1) * size,
                                   ToI420(picture, c.width, c.height).begin()))
                << "unit " << i;
        }
        EXPECT_TRUE(decoder->DecodeEnd());
        // A second end on an already ended decoder must succeed too.
        EXPECT_TRUE(decoder->DecodeEnd());
    }
}

// A stream whose pictures are larger than the format it announced, or an output area smaller
// than a picture, is refused: nothing is written past the frame buffer.
TEST(VideoDecoder, PicturesThatDoNotFitAreRefused)
{
    struct Case {
        const char* name;
        const char* file;
        bool hevc;
        unsigned int fourcc;
        // The size announced to the decoder, which differs from the clip's own size in the
        // mismatch cases.
        int beginWidth;
        int beginHeight;
        long room; // 0: the begun picture size
    };
    // The size must match, not merely fit: a 176x144 picture needs 38016 bytes and the 320x240
    // area has 115200, yet it is refused. The one-byte-short cases announce the right size but
    // offer only 38015 bytes.
    const Case cases[] = {
        {"H.264 larger than announced", "h264_320x240.264", false, CDecoderFactory::FOURCC_H264,
         176, 144, 0},
        {"H.264 smaller than announced", "h264_176x144.264", false, CDecoderFactory::FOURCC_H264,
         320, 240, 0},
        {"H.264 output area one byte short", "h264_176x144.264", false,
         CDecoderFactory::FOURCC_H264, 176, 144, 176 * 144 * 3 / 2 - 1},
        {"HEVC larger than announced", "hevc_176x144.265", true, CDecoderFactory::FOURCC_HEVC, 160,
         128, 0},
        {"HEVC output area one byte short", "hevc_176x144.265", true,
         CDecoderFactory::FOURCC_HEVC, 176, 144, 176 * 144 * 3 / 2 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStreamClip clip;
        ASSERT_TRUE(clip.Load(ClipPath(c.file), c.hevc));
        tagBITMAPINFOHEADER out = {};
        std::unique_ptr<CVideoDecoderBase> decoder =
            Begin(c.fourcc, c.beginWidth, c.beginHeight, out);
        // Beginning must succeed even with the wrong size, so that the refusal tested is the one
        // by DecodeVideo.
        ASSERT_TRUE(decoder);
        const long room = c.room ? c.room : static_cast<long>(out.biSizeImage);
        // Exactly as large as the room reported, with no spare bytes behind it.
        std::vector<unsigned char> picture(static_cast<size_t>(room));
        std::vector<unsigned char> unit = clip.Units().front().bytes;
        long outLen = room;
        EXPECT_FALSE(decoder->DecodeVideo(unit.data(), static_cast<long>(unit.size()),
                                          picture.data(), outLen));
        // The length went in as room, so 0 shows that the decoder itself reset it on refusal.
        EXPECT_EQ(outLen, 0);
    }
}

// Parameter sets alone are valid input: the call succeeds but yields no picture. Callers must
// therefore look at the output length as well as the result.
TEST(VideoDecoder, HevcParameterSetsAloneCompleteNoPicture)
{
    CStreamClip clip;
    ASSERT_TRUE(clip.Load(ClipPath("hevc_176x144.265"), true));
    std::vector<unsigned char> sets = CStreamClip::LeadingParameterSets(clip.Units().front(), true);
    ASSERT_FALSE(sets.empty());
    // Strictly shorter than the unit, so some of the unit was really left out of the sets.
    ASSERT_LT(sets.size(), clip.Units().front().bytes.size());

    tagBITMAPINFOHEADER out = {};
    std::unique_ptr<CVideoDecoderBase> decoder =
        Begin(CDecoderFactory::FOURCC_HEVC, 176, 144, out);
    ASSERT_TRUE(decoder);
    std::vector<unsigned char> picture(out.biSizeImage);
    long outLen = static_cast<long>(picture.size());
    EXPECT_TRUE(decoder->DecodeVideo(sets.data(), static_cast<long>(sets.size()), picture.data(),
                                     outLen));
    EXPECT_EQ(outLen, 0);
}
