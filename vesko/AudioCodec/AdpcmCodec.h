// IMA ADPCM (Intel/DVI reference coder): two samples per byte, the first in the high nibble.
#pragma once

struct adpcm_state {
    short valprev; // predicted sample
    char index;    // index into the step-size table, 0..88
};

// Encodes len samples into (len + 1) / 2 bytes; an odd count leaves the last low nibble 0.
void adpcm_coder(const short* indata, unsigned char* outdata, int len, adpcm_state* state);
// Decodes len samples from (len + 1) / 2 bytes.
void adpcm_decoder(const unsigned char* indata, short* outdata, int len, adpcm_state* state);
