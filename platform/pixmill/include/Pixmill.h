/*
 * libPixmill: pixel-format conversion, JPEG and image-file coding, white
 * balance, Bayer colour correction and frame-by-frame video recording.
 *
 * Plain C interface. Every function except VESK_MP_CreateHandle and
 * VESK_MP_GetPixelSizeEx returns a status: VESK_MP_OK (0) on success, one of
 * the VESK_MP_E_* codes otherwise. Records are filled by the caller; fields
 * marked "out" are written by the library, reserved fields must be zero.
 *
 * Threads: a handle may be used from several threads; conversions, image
 * coding and recording on one handle are serialised inside the library.
 * Different handles work independently. One conversion uses at most four
 * threads of a pool shared by the process (the environment variable
 * PIXMILL_THREADS, read once, sets another number).
 *
 * Pixel data layout: rows follow each other without padding. 16-bit formats
 * hold one little-endian word per pixel with the value in the low bits
 * (Mono10: 0..1023). Packed 10- and 12-bit formats hold two pixels in three
 * bytes, counted over the whole frame (an odd pixel count ends with a half
 * group): byte 0 = the high 8 bits of pixel 0, byte 2 = the high 8 bits of
 * pixel 1, byte 1 = the low bits (12-bit: pixel 0 in bits 0-3, pixel 1 in bits
 * 4-7; 10-bit: pixel 0 in bits 0-1, pixel 1 in bits 4-5). Conversions to 8 bits
 * keep the high 8 bits of each value (no rounding); larger values saturate.
 */
#pragma once

#include <stddef.h>

#if defined(_WIN32)
#define PIXMILL_API __declspec(dllexport)
#else
#define PIXMILL_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Status codes ---------------------------------------------------- */
#define VESK_MP_OK 0x00000000u
#define VESK_MP_E_HANDLE 0x80070001u /* null, destroyed or unknown handle */
#define VESK_MP_E_PARAM 0x80070002u /* null record or pointer, zero size, bad value */
#define VESK_MP_E_UNSUPPORTED 0x80070003u /* pixel type, conversion, image or record format not supported */
#define VESK_MP_E_BUFFER_SMALL 0x80070004u /* target buffer too small; the needed size is reported */
#define VESK_MP_E_DATA_SHORT 0x80070005u /* source data shorter than one frame of its type and size */
#define VESK_MP_E_FILE 0x80070006u /* file cannot be opened, read or written */
#define VESK_MP_E_DECODE 0x80070007u /* data are not a readable image */
#define VESK_MP_E_ENCODE 0x80070008u /* the encoder refused the image or frame */
#define VESK_MP_E_STATE 0x80070009u /* no recording is running */
#define VESK_MP_E_NOMEM 0x8007000Au /* out of memory */
#define VESK_MP_E_PATH 0x8007000Bu /* path empty, not terminated or too long */
#define VESK_MP_E_LIBRARY 0x8007000Cu /* a library the call needs is missing (recording: FFmpeg) */

/* ---- Pixel types: the library's own numbering ----------------------- */
typedef enum _VESK_PIXEL_TYPE_ {
    VESK_PIXEL_TYPE_UNKNOWN = -1,
    VESK_PIXEL_TYPE_Mono8 = 0,
    VESK_PIXEL_TYPE_Mono10 = 1,
    VESK_PIXEL_TYPE_Mono12 = 2,
    VESK_PIXEL_TYPE_Mono10_Packed = 3,
    VESK_PIXEL_TYPE_Mono12_Packed = 4,
    VESK_PIXEL_TYPE_BayerGR8 = 5,
    VESK_PIXEL_TYPE_BayerRG8 = 6,
    VESK_PIXEL_TYPE_BayerGB8 = 7,
    VESK_PIXEL_TYPE_BayerBG8 = 8,
    VESK_PIXEL_TYPE_BayerGB10 = 9,
    VESK_PIXEL_TYPE_BayerGB10_Packed = 10,
    VESK_PIXEL_TYPE_BayerBG10 = 11,
    VESK_PIXEL_TYPE_BayerBG10_Packed = 12,
    VESK_PIXEL_TYPE_BayerRG10 = 13,
    VESK_PIXEL_TYPE_BayerRG10_Packed = 14,
    VESK_PIXEL_TYPE_BayerGR10 = 15,
    VESK_PIXEL_TYPE_BayerGR10_Packed = 16,
    VESK_PIXEL_TYPE_BayerGB12 = 17,
    VESK_PIXEL_TYPE_BayerGB12_Packed = 18,
    VESK_PIXEL_TYPE_BayerBG12 = 19,
    VESK_PIXEL_TYPE_BayerBG12_Packed = 20,
    VESK_PIXEL_TYPE_BayerRG12 = 21,
    VESK_PIXEL_TYPE_BayerRG12_Packed = 22,
    VESK_PIXEL_TYPE_BayerGR12 = 23,
    VESK_PIXEL_TYPE_BayerGR12_Packed = 24,
    VESK_PIXEL_TYPE_YUV422_Packed = 25, /* U0 Y0 V0 Y1 (UYVY) */
    VESK_PIXEL_TYPE_YUV422_YUYV_Packed = 26, /* Y0 U0 Y1 V0 */
    VESK_PIXEL_TYPE_RGB8 = 27,
    VESK_PIXEL_TYPE_BGR8 = 30,
    VESK_PIXEL_TYPE_RGBA8 = 31, /* four channels, bytes R G B A */
    VESK_PIXEL_TYPE_Mono16 = 44,
    VESK_PIXEL_TYPE_BGRA8 = 45, /* four channels, bytes B G R A */
    VESK_PIXEL_TYPE_BayerGR16 = 50,
    VESK_PIXEL_TYPE_BayerRG16 = 51,
    VESK_PIXEL_TYPE_BayerGB16 = 52,
    VESK_PIXEL_TYPE_BayerBG16 = 53,
    VESK_PIXEL_TYPE_BayerRBGG8 = 56 /* rows R B R B ... / G G G G ... */
} _VESK_PIXEL_TYPE_;

/* Bayer interpolation methods (the nBayerInterpolation fields). */
#define VESK_BAYER_QUICK 0 /* bilinear */
#define VESK_BAYER_BALANCE 2 /* edge-aware */
#define VESK_BAYER_OPTIMAL 3 /* variable number of gradients; other values act as the nearest of these */

/* Image file types. */
#define VESK_IMAGE_BMP 0
#define VESK_IMAGE_JPEG 1
#define VESK_IMAGE_TIFF 2
#define VESK_IMAGE_PNG 3

/* Record formats of _VESK_RECORD_PARAM_. */
#define VESK_RECORD_MP4 0
#define VESK_RECORD_AVI 1

#define VESK_MP_PATH_SIZE 256

/* ---- Records ---------------------------------------------------------- */

/* Pixel conversion. Sources: every type above. Targets: Mono8, RGB8, BGR8.
 * Colour sources to Mono8 give luminance; Bayer sources honour the
 * interpolation and, for colour targets, the handle's colour-correction
 * matrix. */
typedef struct _VESK_CONVERT_PIXEL_PARAM_EX_ {
    unsigned int nWidth;
    unsigned int nHeight;
    int enSrcPixelType;
    unsigned char* pSrcData;
    unsigned int nSrcDataLen;
    int enDstPixelType;
    unsigned char* pDstBuffer;
    unsigned int nDstBufferSize;
    unsigned int nDstLen; /* out: bytes written, or needed when too small */
    int nBayerInterpolation;
    unsigned int nReserved[8];
} _VESK_CONVERT_PIXEL_PARAM_EX_;

/* JPEG decoding. enDstPixelType in: RGB8 or BGR8 to get that colour order
 * whatever the image; any other value gives RGB8 for colour and Mono8 for
 * grey images. Out: the type written. nFlag: 1 decodes the whole image
 * (other values act as 1). */
typedef struct _VESK_DECODE_PARAM_ {
    unsigned char* pSrcData;
    unsigned int nSrcDataLen;
    unsigned char* pDstBuffer;
    unsigned int nDstBufferSize;
    unsigned int nFlag;
    unsigned int nDstLen; /* out: bytes written, or needed when too small */
    int enDstPixelType; /* in/out */
    unsigned int nWidth; /* out */
    unsigned int nHeight; /* out */
    unsigned int nReserved[8];
} _VESK_DECODE_PARAM_;

/* Information about a compressed (JPEG) frame, read from its header only.
 * nInfoType 1: nInfo[0] = width x 3, nInfo[1] = height, so that their product
 * is the size of the frame decoded as RGB8. nWidth, nHeight and nChannels are
 * filled for every kind. */
#define VESK_INFO_DECODED_SIZE 1
typedef struct _GET_INFO_PARAM_T {
    unsigned char* pData;
    unsigned int nDataLen;
    unsigned int nInfoType;
    unsigned int nInfo[2]; /* out */
    unsigned int nWidth; /* out */
    unsigned int nHeight; /* out */
    unsigned int nChannels; /* out: components of the compressed image */
    unsigned int nReserved[8];
} _GET_INFO_PARAM_T;

/* Image encoding into memory. nQuality: JPEG quality 1..100 (0 means 80);
 * PNG compression level 0..9 (larger values give 9). BMP and TIFF ignore it.
 * Mono10/12/16 (and the packed mono forms) are written with 16 bits per
 * sample to TIFF and PNG (scaled to the full 16-bit range), with 8 to BMP and
 * JPEG; Bayer and YUV frames are written as RGB; RGBA/BGRA keep their alpha
 * in TIFF and PNG. */
typedef struct _VESK_MP_SAVE_IMAGE_PARAM_EX_ {
    unsigned int nWidth;
    unsigned int nHeight;
    int enPixelType;
    unsigned char* pData;
    unsigned int nDataLen;
    int enImageType;
    unsigned char* pImageBuffer;
    unsigned int nBufferSize;
    unsigned int nImageLen; /* out: bytes written, or needed when too small */
    unsigned int nQuality;
    int nBayerInterpolation;
    unsigned int nReserved[8];
} _VESK_MP_SAVE_IMAGE_PARAM_EX_;

/* Image encoding into a file (UTF-8 path, NUL-terminated). The file is
 * replaced; on failure no partial file is left behind. */
typedef struct _VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_ {
    unsigned int nWidth;
    unsigned int nHeight;
    int enPixelType;
    unsigned char* pData;
    unsigned int nDataLen;
    int enImageType;
    char* pcImagePath;
    unsigned int nQuality;
    int nBayerInterpolation;
    unsigned int nReserved[8];
} _VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_;

/* Image-file decoding (BMP, JPEG, PNG, TIFF, ...). With pDstBuffer null only
 * the out fields are filled (status VESK_MP_OK). Result types: Mono8, Mono16
 * (16-bit grey), RGB8, RGBA8 (any four-channel image); 16-bit colour images
 * are reduced to 8 bits per channel. */
typedef struct _VESK_DECODE_FROM_FILE_PARAM_EX_ {
    char* pcImagePath;
    unsigned char* pDstBuffer;
    unsigned int nDstBufferSize;
    unsigned int nWidth; /* out */
    unsigned int nHeight; /* out */
    int enPixelType; /* out */
    unsigned int nImageLen; /* out: needed size; bytes written when decoded */
    unsigned int nReserved[8];
} _VESK_DECODE_FROM_FILE_PARAM_EX_;

/* Frame for white balance. Sources: Bayer (all bit depths and packings),
 * RGB8, BGR8. VESK_MP_WhiteBalanceProcess writes the balanced frame into
 * pDstBuffer in enDstPixelType: the source type (8-bit sources only, the
 * buffers may be the same), RGB8 or BGR8. */
typedef struct _VESK_IMG_CONVERT_PARAM_ {
    unsigned int nWidth;
    unsigned int nHeight;
    int enSrcPixelType;
    unsigned char* pSrcData;
    unsigned int nSrcDataLen;
    int enDstPixelType;
    unsigned char* pDstBuffer;
    unsigned int nDstBufferSize;
    unsigned int nDstLen; /* out */
    int nBayerInterpolation;
    unsigned int nReserved[8];
} _VESK_IMG_CONVERT_PARAM_;

/* White-balance ratios, 1024 = 1.0. Measuring (grey world) gives green 1024
 * and scales red and blue so that their means match green's; a channel
 * without signal keeps 1024. The region (nRoiWidth or nRoiHeight 0: the
 * whole frame) limits the measurement. Applying takes red and blue relative
 * to green (green 0 counts as 1024): equal ratios leave the frame as it is. */
#define VESK_WB_UNITY 1024
typedef struct _VESK_WHITE_BALANCE_PARAM_ {
    unsigned short nRatioR;
    unsigned short nRatioG;
    unsigned short nRatioB;
    unsigned short nReserved0;
    unsigned int nRoiX;
    unsigned int nRoiY;
    unsigned int nRoiWidth;
    unsigned int nRoiHeight;
    unsigned int nReserved[4];
} _VESK_WHITE_BALANCE_PARAM_;

/* Display white-balance modes of the callers (not used by the library). */
typedef enum _BAYER_WB_MODE_ { BAYER_WB_OFF = 0, BAYER_WB_ONCE = 1, BAYER_WB_CONTINUOUS = 2 } _BAYER_WB_MODE_;

/* Bayer colour-correction matrix of a handle, row-major, 1024 = 1.0:
 * R' = (m0 R + m1 G + m2 B) / 1024, and so on. Applied to Bayer frames
 * converted or saved in colour while enabled. */
#define VESK_CCM_UNITY 1024
typedef struct _VESK_BAYER_CCM_PARAM_ {
    unsigned int bCCMEnable;
    int nCCMatrix[9];
    unsigned int nReserved[8];
} _VESK_BAYER_CCM_PARAM_;

/* Recording parameters. Frames handed to VESK_MP_InputData are of
 * enPixelType and nWidth x nHeight; the frame rate is kept exactly (as a
 * fraction). AVI: Motion JPEG at every size, JPEG quality 50..100 from where
 * nBitRate lies in 128..8164. MP4: H.264 (MPEG-4 part 2 when no H.264
 * encoder exists) at nBitRate kbit/s; an odd width or height loses its last
 * column or row. Bayer frames are demosaiced edge-aware. */
typedef struct _VESK_RECORD_PARAM_ {
    int enPixelType;
    unsigned short nWidth;
    unsigned short nHeight;
    float fFrameRate;
    int nBitRate;
    int enRecordFormat;
    char strFilePath[VESK_MP_PATH_SIZE]; /* UTF-8, NUL-terminated */
    unsigned int nReserved[8];
} _VESK_RECORD_PARAM_;

/* ---- Functions -------------------------------------------------------- */

/* A new handle, or null when it cannot be made. */
PIXMILL_API void* VESK_MP_CreateHandle(void);
PIXMILL_API unsigned int VESK_MP_DestroyHandle(void* handle);

/* Bytes of one frame of the type and size; 0 for an unknown type or a size
 * beyond 32 bits. */
PIXMILL_API unsigned int VESK_MP_GetPixelSizeEx(int pixelType, unsigned int width, unsigned int height);

PIXMILL_API unsigned int VESK_MP_ConvertPixelTypeEx(void* handle, _VESK_CONVERT_PIXEL_PARAM_EX_* param);
PIXMILL_API unsigned int VESK_MP_Decode(void* handle, _VESK_DECODE_PARAM_* param);
PIXMILL_API unsigned int VESK_MP_GetImageInfo(void* handle, _GET_INFO_PARAM_T* param);
PIXMILL_API unsigned int VESK_MP_SaveImageEx(void* handle, _VESK_MP_SAVE_IMAGE_PARAM_EX_* param);
PIXMILL_API unsigned int VESK_MP_SaveImageToFileEx2(
    void* handle, _VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_* param);
PIXMILL_API unsigned int VESK_MP_DecodeFromFileEx(void* handle, _VESK_DECODE_FROM_FILE_PARAM_EX_* param);

/* Measures grey-world ratios into wb (its region is read). */
PIXMILL_API unsigned int VESK_MP_GetWhiteBalance(
    void* handle, _VESK_IMG_CONVERT_PARAM_* image, _VESK_WHITE_BALANCE_PARAM_* wb);
/* Applies wb's ratios. */
PIXMILL_API unsigned int VESK_MP_WhiteBalanceProcess(
    void* handle, _VESK_IMG_CONVERT_PARAM_* image, _VESK_WHITE_BALANCE_PARAM_* wb);

PIXMILL_API unsigned int VESK_MP_SetBayerCCMParam(void* handle, _VESK_BAYER_CCM_PARAM_* param);

/* Opens the video file (a recording still open on the handle is finished
 * first). Frames are encoded in the background; VESK_MP_InputData waits
 * only when the encoder is several frames behind, and every accepted frame
 * is written. VESK_MP_StopRecord writes the rest and closes the file. */
PIXMILL_API unsigned int VESK_MP_SetRecordParam(void* handle, _VESK_RECORD_PARAM_* param);
PIXMILL_API unsigned int VESK_MP_InputData(void* handle, unsigned char* data, unsigned int len);
PIXMILL_API unsigned int VESK_MP_StopRecord(void* handle);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(unsigned short) == 2, "16-bit ratios and record sizes");
static_assert(sizeof(((_VESK_RECORD_PARAM_*)nullptr)->nWidth) == 2, "record width is 16-bit");
static_assert(sizeof(((_VESK_RECORD_PARAM_*)nullptr)->nHeight) == 2, "record height is 16-bit");
static_assert(sizeof(((_VESK_RECORD_PARAM_*)nullptr)->strFilePath) == 256, "record path buffer is 256 bytes");
static_assert(offsetof(_VESK_WHITE_BALANCE_PARAM_, nRatioR) == 0
        && offsetof(_VESK_WHITE_BALANCE_PARAM_, nRatioG) == 2
        && offsetof(_VESK_WHITE_BALANCE_PARAM_, nRatioB) == 4,
    "the first three white-balance fields are the 16-bit red, green and blue ratios");
static_assert(offsetof(_VESK_BAYER_CCM_PARAM_, nCCMatrix) == 4
        && sizeof(((_VESK_BAYER_CCM_PARAM_*)nullptr)->nCCMatrix) == 36,
    "enable flag, then nine 32-bit matrix values");
#endif
