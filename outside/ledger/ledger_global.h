// Export macro of libLedger: only the LOG_ functions leave the library.
#pragma once

#if defined(LEDGER_LIBRARY)
#define LEDGER_API __attribute__((visibility("default")))
#else
#define LEDGER_API
#endif
