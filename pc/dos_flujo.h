// The streams behind the files of drive C:: stdio streams over a host file
// descriptor whose every write passes through this layer, so that a full disk
// can be made to happen at a chosen byte.
#pragma once
#include <cstdio>

namespace pc::dos {

// A stream over host descriptor fd with stdio mode modo ("r", "r+", "w",
// "w+", "a", "a+"); closing the stream closes fd. Null when no stream could
// be made (fd is then still open). A stream on which any write failed
// reports EOF at fclose, even when its last flush succeeded.
FILE* abrir_flujo(int fd, const char* modo);

// From now on writes through these streams fail with ENOSPC once n more
// bytes have been written, across every stream; -1: never.
void fallar_escrituras_tras(long n);

}  // namespace pc::dos
