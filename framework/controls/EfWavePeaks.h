#pragma once

#include <cstdint>

class CEfAudioData;
class CHfcBmp;
class CHfcDrawContext;

// The smallest and the largest sample of one pixel column's frames of one channel. Both count 0
// too, so every column reaches the zero line.
struct tagEfWavePeak {
    int32_t iLow;
    int32_t iHigh;
};

// The peaks of up to columns runs of framesPerColumn frames each, from first up to last
// (exclusive, and no further than the buffer), for every channel: out[column * channels +
// channel] with channels = the buffer's channel count. Answers the number of columns that hold
// frames; the last of them may hold fewer. A run of 0 frames or fewer reads nothing, so every
// column holds a quiet peak and all of them count. Nothing for a buffer without samples: 0.
int EfScanWavePeaks(const CEfAudioData* data, long first, long last, long framesPerColumn, int columns,
                    tagEfWavePeak* out);

// Draws one lane of a wave display: for each of the count columns (peaks[c * stride]) the pixels
// from the high to the low sample scaled to half the lane height against full scale, both ends
// included and at least two pixels; after them, when count < width, a one-pixel line along the
// middle to the lane's right edge. In colour, or, with image, the column's pixels taken from the
// image's column 0 at the same height of a lane (row half - high up). full must be above 0.
void EfDrawWaveLane(CHfcDrawContext* dc, int left, int top, int width, int laneHeight,
                    const tagEfWavePeak* peaks, int stride, int count, int32_t full, uint32_t colour,
                    CHfcBmp* image);
