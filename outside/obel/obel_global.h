// Export macros of the three device-family libraries built from this folder.
#pragma once

#if defined(OBEL_DVR_LIBRARY)
#define OBEL_DVR_API __attribute__((visibility("default")))
#else
#define OBEL_DVR_API
#endif

#if defined(OBEL_IPC_LIBRARY)
#define OBEL_IPC_API __attribute__((visibility("default")))
#else
#define OBEL_IPC_API
#endif

#if defined(OBEL_TARN_LIBRARY)
#define OBEL_TARN_API __attribute__((visibility("default")))
#else
#define OBEL_TARN_API
#endif
