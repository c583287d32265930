#include "FileSizeSignal.h"

#include <csignal>

void FileSizeSignal::ignore()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
