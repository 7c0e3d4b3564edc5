/*
 * Checks the audio codecs against known code values, ffmpeg's output and hand-built blocks,
 * including input that must be refused. The helpers make a repeatable 16 kHz sound, halve it to
 * the 8 kHz of the coded formats, and turn samples into file bytes and back. Encoders gather input
 * until their buffer is full, then encode it, and the buffer is cleared before the next block. The
 * length argument of DecodeAudio and EncodeData carries the output capacity in and the written
 * length out, so it is set again before another call. The comparisons with ffmpeg need a working
 * ffmpeg and a scratch directory.
 */
#include "AdpcmCodec.h"
#include "CADPCMAudioDecoder.h"
#include "CDecoderFactory.h"
#include "CEncoderFactory.h"
#include "CG711AAudioDecoder.h"
#include "CG711AAudioEncoder.h"
#include "CG711UAudioDecoder.h"
#include "CHisiADPCMDVI4AudioDecoder.h"
#include "CHisiADPCMDVI4AudioEncoder.h"
#include "CHisiG711AAudioDecoder.h"
#include "CHisiG711UAudioDecoder.h"
#include "VeskoTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::vector<unsigned char> Bytes(const std::vector<short>& samples)
{
    // Bytes keep the order of the machine. The files are passed to ffmpeg as s16le, which matches
    // on a little-endian host.
    std::vector<unsigned char> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

std::vector<short> Samples(const std::vector<unsigned char>& bytes)
{
    // An odd last byte is dropped: 5 bytes give 2 samples, and only 4 bytes are copied.
    std::vector<short> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// 16 kHz test sound: a tone whose loudness sweeps from silence to full scale (every segment of
// the companding laws), light noise, and the extreme sample values.
std::vector<short> TestSound16k(size_t count)
{
    std::vector<short> pcm(count);
    // The fixed seed gives the same noise in every run, so a reported sample index can be
    // reproduced. The unsigned multiplication wraps by definition.
    unsigned seed = 12345;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double level = static_cast<double>(i) / static_cast<double>(count);
        // The tone stays within 32000 and the noise adds -100 to 99, so their sum does not reach
        // full scale; the extremes written below do.
        const double v = 32000.0 * level * std::sin(static_cast<double>(i) * 0.37) +
                         static_cast<double>(static_cast<int>(seed >> 16) % 200 - 100);
        pcm[i] = static_cast<short>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
    }
    // They fill every second place backwards from the end. With an even count these are even
    // indexes, which Halve keeps: for 16000 samples, 32767 lands at 15998 and -32768 at 15996.
    const short extremes[] = {32767, -32768, 0, -1, 1, 32766, -32767};
    for (size_t k = 0; k < sizeof(extremes) / sizeof(extremes[0]) && 2 * k < count; ++k)
        pcm[count - 2 * (k + 1)] = extremes[k];
    return pcm;
}

// Every second sample: what the 8 kHz encoders take from 16 kHz input.
std::vector<short> Halve(const std::vector<short>& pcm16k)
{
    std::vector<short> out;
    for (size_t i = 0; i < pcm16k.size(); i += 2)
        out.push_back(pcm16k[i]);
    return out;
}

// The place of an A-law code on the scale of levels, from the most negative to the most positive.
int ALawLevel(unsigned char code)
{
    // The XOR undoes A-law's bit inversion; the top bit then marks positive values. 0xAA gives
    // 127, 0xD5 gives 0, 0x55 gives -1 and 0x2A gives -128, so neighbouring levels differ by
    // exactly one, also across zero.
    const int v = code ^ 0x55;
    return (v & 0x80) ? (v & 0x7F) : -(v & 0x7F) - 1;
}

// Quantisation step of A-law around x, in 16-bit units.
int ALawStep(int x)
{
    // Negative values are mirrored with -x - 1, so -1 falls in the same segment as 0 and -32768
    // does not overflow. The shift drops the three bits that A-law does not code.
    int magnitude = (x >= 0 ? x : -x - 1) >> 3;
    int seg = 0;
    while (seg < 7 && magnitude > (0x20 << seg) - 1)
        ++seg;
    // The first two segments share the step 16, and from there it doubles up to 1024. For x = 1000
    // the magnitude is 125, which ends the loop at segment 2 with step 32.
    return seg < 2 ? 16 : (1 << (seg + 3));
}

// The encoded payload of a KVAG file (IMA ADPCM as the reference coder writes it).
std::vector<unsigned char> KvagPayload(const std::vector<unsigned char>& file)
{
    // The samples' code starts after a 14-byte header. Anything shorter or without the mark gives
    // an empty vector, which the caller's size check then reports.
    if (file.size() < 14 || std::memcmp(file.data(), "KVAG", 4) != 0)
        return {};
    return std::vector<unsigned char>(file.begin() + 14, file.end());
}

} // namespace

TEST(AudioCodec, G711KnownCodes)
{
    struct Case {
        const char* name;
        int (*expand)(unsigned char);
        unsigned char code;
        int linear;
    };
    // A-law has no zero level: its two smallest codes stand for +8 and -8. Mu-law has two codes
    // for zero.
    const Case cases[] = {
        {"A-law 0xD5 is +8", &CG711AAudioDecoder::alaw2linear, 0xD5, 8},
        {"A-law 0x55 is -8", &CG711AAudioDecoder::alaw2linear, 0x55, -8},
        {"A-law 0xAA is the top", &CG711AAudioDecoder::alaw2linear, 0xAA, 32256},
        {"mu-law 0xFF is zero", &CG711UAudioDecoder::ulaw2linear, 0xFF, 0},
        {"mu-law 0x7F is zero", &CG711UAudioDecoder::ulaw2linear, 0x7F, 0},
        {"mu-law 0x80 is the top", &CG711UAudioDecoder::ulaw2linear, 0x80, 32124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expand(c.code), c.linear);
    }
    // Both ends of the range reach the top segment; the two codes differ only in the sign bit,
    // 0x80.
    EXPECT_EQ(CG711AAudioEncoder::linear2alaw(32767), 0xAA);
    EXPECT_EQ(CG711AAudioEncoder::linear2alaw(-32768), 0x2A);
}

TEST(AudioCodec, ALawRoundTripStaysWithinTheStepOfItsSegment)
{
    // Goes through all 65536 sample values. At the upper end 32767 becomes 0xAA and returns as
    // 32256, which is 511 off and within the step of 1024.
    for (int x = -32768; x <= 32767; ++x) {
        const int y = CG711AAudioDecoder::alaw2linear(CG711AAudioEncoder::linear2alaw(x));
        ASSERT_LE(std::abs(y - x), ALawStep(x)) << "x = " << x;
    }
}

// The decoders turn what ffmpeg's encoders wrote into exactly what ffmpeg's decoders make of it.
TEST(AudioCodec, G711DecodersMatchFfmpeg)
{
    struct Case {
        const char* format; // ffmpeg's raw format and codec
        unsigned int codec; // extension codec id
    };
    const Case cases[] = {{"alaw", 1}, {"mulaw", 6}};
    const std::string dir = ScratchDir("g711_decoders");
    // 16000 samples halve to 8000, one second at the 8 kHz given to ffmpeg.
    WriteFile(dir + "/in.raw", Bytes(Halve(TestSound16k(16000))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string coded = dir + "/coded." + c.format;
        const std::string decoded = dir + "/decoded_" + c.format + ".raw";
        ASSERT_TRUE(RunFfmpeg("-f s16le -ar 8000 -ac 1 -i " + dir + "/in.raw -f " + c.format +
                              " " + coded));
        // Raw A-law and mu-law files have no header, so the format, rate and channel count must be
        // given again for decoding.
        ASSERT_TRUE(RunFfmpeg("-f " + std::string(c.format) + " -ar 8000 -ac 1 -i " + coded +
                              " -f s16le " + decoded));
        const std::vector<unsigned char> input = ReadFile(coded);
        const std::vector<unsigned char> expected = ReadFile(decoded);
        // Each code byte expands to one 16-bit sample.
        ASSERT_EQ(expected.size(), 2 * input.size());

        // The factory hands over a new object that the test must delete; the unique_ptr does so
        // even when an assertion leaves the test early.
        std::unique_ptr<CAudioDecoderBase> decoder(CDecoderFactory::CreateAudioDecoder(c.codec));
        ASSERT_TRUE(decoder);
        std::vector<unsigned char> out(expected.size());
        long outLen = static_cast<long>(out.size());
        ASSERT_TRUE(decoder->DecodeAudio(input.data(), static_cast<int>(input.size()), out.data(),
                                         outLen));
        EXPECT_EQ(outLen, static_cast<long>(expected.size()));
        EXPECT_EQ(out, expected);
    }
}

// ffmpeg rounds to the nearest level where the reference encoder truncates: codes may differ by
// one level, never more.
TEST(AudioCodec, ALawEncoderAgreesWithFfmpegWithinOneLevel)
{
    const std::string dir = ScratchDir("alaw_encoder");
    const std::vector<short> pcm = Halve(TestSound16k(16000));
    WriteFile(dir + "/in.raw", Bytes(pcm));
    ASSERT_TRUE(RunFfmpeg("-f s16le -ar 8000 -ac 1 -i " + dir + "/in.raw -f alaw " + dir +
                          "/coded.alaw"));
    const std::vector<unsigned char> theirs = ReadFile(dir + "/coded.alaw");
    ASSERT_EQ(theirs.size(), pcm.size());

    CG711AAudioEncoder encoder(640);
    std::vector<unsigned char> ours(pcm.size());
    int outLen = static_cast<int>(ours.size());
    // The input length counts bytes and the output length counts codes: 8000 samples are 16000
    // bytes in and 8000 bytes out.
    ASSERT_TRUE(encoder.EncodeData(pcm.data(), static_cast<int>(pcm.size() * 2), ours.data(),
                                   outLen));
    ASSERT_EQ(outLen, static_cast<int>(pcm.size()));
    // Levels are compared, not raw codes: 0xD5 and 0x55 are direct neighbours around zero,
    // although their values lie 128 apart.
    for (size_t i = 0; i < pcm.size(); ++i)
        ASSERT_LE(std::abs(ALawLevel(ours[i]) - ALawLevel(theirs[i])), 1) << "sample " << i;
}

// The HiSilicon ADPCM encoder codes exactly as ffmpeg's reference-style IMA coder on the same
// 8 kHz sound, and its blocks decode to what ffmpeg decodes from that code.
TEST(AudioCodec, AdpcmMatchesFfmpegOnTheSameSound)
{
    const std::string dir = ScratchDir("adpcm");
    // 12800 samples are 25600 bytes, exactly 20 blocks of 1280, so the loop below ends without a
    // partly filled buffer.
    const std::vector<short> pcm16k = TestSound16k(20 * 640);
    WriteFile(dir + "/in.raw", Bytes(Halve(pcm16k)));
    ASSERT_TRUE(RunFfmpeg("-f s16le -ar 8000 -ac 1 -i " + dir +
                          "/in.raw -c:a adpcm_ima_ssi -f kvag " + dir + "/coded.kvg"));
    ASSERT_TRUE(RunFfmpeg("-i " + dir + "/coded.kvg -f s16le " + dir + "/decoded.raw"));
    const std::vector<unsigned char> theirCode = KvagPayload(ReadFile(dir + "/coded.kvg"));
    const std::vector<short> theirPcm = Samples(ReadFile(dir + "/decoded.raw"));

    // One encoder serves all blocks because ffmpeg codes the sound as a single stream. Its
    // predictor state has to carry over from block to block, or the joined code would drift from
    // ffmpeg's.
    CHisiADPCMDVI4AudioEncoder encoder;
    CHisiADPCMDVI4AudioDecoder decoder;
    std::vector<unsigned char> ourCode;
    std::vector<short> ourPcm;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(pcm16k.data());
    int left = static_cast<int>(pcm16k.size() * 2);
    while (left > 0) {
        const int used = encoder.ConvertAudioToBuffer(in, left);
        in += used;
        left -= used;
        // Each call has to fill a whole block. This check also ends the test when a call takes
        // nothing, where the loop would otherwise spin forever.
        ASSERT_TRUE(encoder.IsBufferFull());
        unsigned char block[256];
        int blockLen = sizeof(block);
        ASSERT_TRUE(encoder.EncodeData(encoder.GetBuffer(), encoder.GetFilled(), block, blockLen));
        encoder.ClearBuffer();
        // 4 bytes of block head, 4 of predictor state and 160 of code for 320 samples at 4 bits.
        // The head counts what follows it in 16-bit words: 164 / 2 = 82.
        ASSERT_EQ(blockLen, 168);
        EXPECT_EQ(block[0], 0x00);
        EXPECT_EQ(block[1], 0x01);
        EXPECT_EQ(block[2] | (block[3] << 8), 82);
        // Skips both heads, since ffmpeg's payload holds the bare code.
        ourCode.insert(ourCode.end(), block + 8, block + blockLen);

        short samples[320];
        long pcmLen = sizeof(samples);
        ASSERT_TRUE(decoder.DecodeAudio(block, blockLen, samples, pcmLen));
        ASSERT_EQ(pcmLen, 640);
        ourPcm.insert(ourPcm.end(), samples, samples + 320);
    }
    // ffmpeg's output may be longer, but not shorter: std::equal reads as many elements from it as
    // our side has.
    ASSERT_GE(theirCode.size(), ourCode.size());
    EXPECT_TRUE(std::equal(ourCode.begin(), ourCode.end(), theirCode.begin()));
    ASSERT_GE(theirPcm.size(), ourPcm.size());
    EXPECT_TRUE(std::equal(ourPcm.begin(), ourPcm.end(), theirPcm.begin()));
}

TEST(AudioCodec, HisiBlocksDecodeBackToBack)
{
    // Two A-law blocks of 80 words.
    std::vector<unsigned char> alaw;
    // A word is two bytes, so 80 words announce the 160 codes that follow. The codes vary over 16
    // values to make a misplaced read visible.
    for (int b = 0; b < 2; ++b) {
        const unsigned char head[] = {0x00, 0x01, 80, 0x00};
        alaw.insert(alaw.end(), head, head + 4);
        for (int i = 0; i < 160; ++i)
            alaw.push_back(static_cast<unsigned char>(0xD5 ^ (i & 0x0F)));
    }
    CHisiG711AAudioDecoder alawDecoder;
    std::vector<short> out(2048);
    long outLen = static_cast<long>(out.size() * 2);
    ASSERT_TRUE(alawDecoder.DecodeAudio(alaw.data(), static_cast<int>(alaw.size()), out.data(),
                                        outLen));
    // 2 blocks of 160 codes give 320 samples, or 640 bytes.
    EXPECT_EQ(outLen, 640);
    // Sample 160 is the first of the second block. Its code lies behind the first head, 160 codes
    // and the second head, so a head decoded as sound would shift it.
    EXPECT_EQ(out[160], CG711AAudioDecoder::alaw2linear(alaw[4 + 160 + 4]));

    // One ADPCM block of 82 words: state head (predicted 1000, index 40), 160 data bytes.
    std::vector<unsigned char> adpcm = {0x00, 0x01, 82, 0x00, 0xE8, 0x03, 40, 0x00};
    for (int i = 0; i < 160; ++i)
        adpcm.push_back(static_cast<unsigned char>(i * 37));
    CHisiADPCMDVI4AudioDecoder adpcmDecoder;
    // The previous call left the written length, 640, in outLen, so the full capacity is restored.
    outLen = static_cast<long>(out.size() * 2);
    ASSERT_TRUE(adpcmDecoder.DecodeAudio(adpcm.data(), static_cast<int>(adpcm.size()), out.data(),
                                         outLen));
    EXPECT_EQ(outLen, 640);
    // The expected samples come from the bare coder, started with the state that the head spells
    // out: 0xE8, 0x03 is 0x03E8 = 1000 in little-endian order.
    adpcm_state state = {1000, 40};
    short expected[320];
    adpcm_decoder(adpcm.data() + 8, expected, 320, &state);
    EXPECT_EQ(0, std::memcmp(out.data(), expected, sizeof(expected)));

    // A step index beyond the table (a corrupt head) is taken as the last entry.
    adpcm[6] = 200;
    outLen = static_cast<long>(out.size() * 2);
    ASSERT_TRUE(adpcmDecoder.DecodeAudio(adpcm.data(), static_cast<int>(adpcm.size()), out.data(),
                                         outLen));
    // The IMA step table has 89 entries, so index 200 has to act as 88. The state is set afresh
    // for the second reference run.
    state = {1000, 88};
    adpcm_decoder(adpcm.data() + 8, expected, 320, &state);
    EXPECT_EQ(0, std::memcmp(out.data(), expected, sizeof(expected)));
}

// Framed payloads that lie about their blocks, or whose samples do not fit, are refused
// without reading or writing outside the buffers.
TEST(AudioCodec, MalformedHisiPayloadsAreRefused)
{
    struct Case {
        const char* name;
        unsigned int codec;
        std::vector<unsigned char> payload;
        long room;
    };
    // One block of 4 words, so 8 bytes follow the head. As A-law they are 8 samples; as ADPCM 4
    // bytes are state and the other 4 hold 8 samples. Both need 16 bytes of output, which makes a
    // room of 15 one byte short.
    std::vector<unsigned char> good = {0x00, 0x01, 4, 0x00, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<unsigned char> trailing = good;
    // Three of the four head bytes after a complete block: the whole payload must be refused
    // although its first block is valid.
    trailing.insert(trailing.end(), {0x00, 0x01, 0x00});
    const Case cases[] = {
        {"ADPCM block shorter than its state head", 2, {0x00, 0x01, 1, 0x00, 0x10, 0x20}, 4096},
        {"ADPCM block running past the payload", 2, {0x00, 0x01, 9, 0x00, 0, 0, 0, 0, 1, 2}, 4096},
        {"A-law block running past the payload", 3, {0x00, 0x01, 3, 0x00, 0xD5, 0xD5}, 4096},
        {"mu-law head cut short after a block", 7, trailing, 4096},
        {"A-law samples larger than the output", 3, good, 15},
        {"ADPCM samples larger than the output", 2, good, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CAudioDecoderBase> decoder(CDecoderFactory::CreateAudioDecoder(c.codec));
        ASSERT_TRUE(decoder);
        std::vector<unsigned char> payload = c.payload; // exact size: overreads show under ASan
        std::vector<unsigned char> out(static_cast<size_t>(c.room));
        long outLen = c.room;
        EXPECT_FALSE(decoder->DecodeAudio(payload.data(), static_cast<int>(payload.size()),
                                          out.data(), outLen));
    }
}

TEST(AudioCodec, PlainDecodersRefuseSamplesLargerThanTheOutput)
{
    const unsigned int codecs[] = {0, 1, 6};
    // 100 bytes stay 100 as PCM and become 200 from either companding law, so 99 bytes of room are
    // too few for all three codecs.
    std::vector<unsigned char> in(100, 0x55);
    for (unsigned int codec : codecs) {
        SCOPED_TRACE(codec);
        std::unique_ptr<CAudioDecoderBase> decoder(CDecoderFactory::CreateAudioDecoder(codec));
        std::vector<unsigned char> out(99);
        long outLen = static_cast<long>(out.size());
        EXPECT_FALSE(decoder->DecodeAudio(in.data(), 100, out.data(), outLen));
    }
    CADPCMAudioDecoder adpcm;
    // 100 bytes of 4-bit codes are 200 samples, or 400 bytes: one more than there is room for.
    std::vector<unsigned char> out(399);
    long outLen = 399;
    EXPECT_FALSE(adpcm.DecodeAudio(in.data(), 100, out.data(), outLen));
}

TEST(AudioCodec, EncodersGatherFortyMillisecondBlocks)
{
    struct Case {
        const char* name;
        unsigned int codec;
        std::vector<int> feeds;     // bytes of 16 kHz input per call
        std::vector<int> consumed;  // bytes each call takes
        int encodedLength;
        std::vector<unsigned char> head;
    };
    // 40 ms at 16 kHz are 640 samples, or 1280 bytes. The 8 kHz codecs keep 320 of them: 320 bytes
    // as A-law, 324 with the block head. A call takes no more than still fits, so after 1000 bytes
    // an offer of 1280 is used for 280.
    const Case cases[] = {
        {"HiSilicon A-law, one chunk", 3, {1280}, {1280}, 324, {0x00, 0x01, 160, 0x00}},
        {"HiSilicon A-law, two calls", 3, {1000, 1280}, {1000, 280}, 324, {0x00, 0x01, 160, 0x00}},
        {"A-law", 1, {1280}, {1280}, 320, {}},
        {"PCM 16 kHz", 0, {700, 700}, {700, 580}, 1280, {}},
        {"HiSilicon ADPCM", 2, {1280}, {1280}, 168, {0x00, 0x01, 82, 0x00, 0, 0, 0, 0}},
    };
    const std::vector<short> pcm = TestSound16k(1280);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CAudioEncoderBase> encoder(CEncoderFactory::CreateAudioEncoder(c.codec));
        ASSERT_TRUE(encoder);
        const unsigned char* in = reinterpret_cast<const unsigned char*>(pcm.data());
        for (size_t k = 0; k < c.feeds.size(); ++k) {
            // The buffer must not report full before the last feed; the input then advances by
            // what was taken, not by what was offered.
            EXPECT_FALSE(encoder->IsBufferFull());
            EXPECT_EQ(encoder->ConvertAudioToBuffer(in, c.feeds[k]), c.consumed[k]);
            in += c.consumed[k];
        }
        ASSERT_TRUE(encoder->IsBufferFull());
        std::vector<unsigned char> out(2048);
        int outLen = static_cast<int>(out.size());
        ASSERT_TRUE(encoder->EncodeData(encoder->GetBuffer(), encoder->GetFilled(), out.data(),
                                        outLen));
        EXPECT_EQ(outLen, c.encodedLength);
        // An empty expected head compares equal to anything, so for the plain formats only the
        // length is checked.
        EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), out.begin()));
        // Encoding does not empty the buffer, so the same block can be offered again, now with one
        // byte too little room.
        int tooSmall = c.encodedLength - 1;
        EXPECT_FALSE(
            encoder->EncodeData(encoder->GetBuffer(), encoder->GetFilled(), out.data(), tooSmall));
    }
}

TEST(AudioCodec, FactoriesKnowTheirCodecs)
{
    for (unsigned int codec = 0; codec < 10; ++codec) {
        SCOPED_TRACE(codec);
        // Decoding covers more than encoding: ids 6 and 7, the mu-law formats, have a decoder but
        // no encoder. For unknown ids both factories return null.
        const bool decodable = codec <= 3 || codec == 6 || codec == 7;
        std::unique_ptr<CAudioDecoderBase> decoder(CDecoderFactory::CreateAudioDecoder(codec));
        EXPECT_EQ(decoder != nullptr, decodable);
        std::unique_ptr<CAudioEncoderBase> encoder(CEncoderFactory::CreateAudioEncoder(codec));
        EXPECT_EQ(encoder != nullptr, codec <= 3);
    }
}

TEST(AudioCodec, FormatsNameTheirCodecs)
{
    struct Case {
        unsigned int codec;
        tWAVEFORMATEX expected; // tag, channels, rate, bytes/s, align, bits, extra
    };
    // The tag is the codec id, not the tag of the capture format. Bytes per second are rate times
    // align, as in 8000 * 2 = 16000 for ADPCM, whose format describes 16-bit samples.
    const Case cases[] = {
        {0, {0, 1, 16000, 32000, 2, 16, 18}},
        {1, {1, 1, 8000, 8000, 1, 8, 18}},
        {2, {2, 1, 8000, 16000, 2, 16, 18}},
        {3, {3, 1, 8000, 8000, 1, 8, 18}},
    };
    const tWAVEFORMATEX capture = {1, 1, 16000, 32000, 2, 16, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codec);
        std::unique_ptr<CAudioEncoderBase> encoder(CEncoderFactory::CreateAudioEncoder(c.codec));
        tWAVEFORMATEX out = {};
        ASSERT_TRUE(encoder->GetEncFormat(capture, out));
        // The comparison covers every byte of the structure, so a field added to it needs a value
        // in the table too.
        EXPECT_EQ(0, std::memcmp(&out, &c.expected, sizeof(out)));
    }
}
