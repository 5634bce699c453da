// The save reader on any bytes; what it accepts must write and read back as the same record.
#include <cstdlib>

#include "core/save_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const corv::SaveReadResult first = corv::read_save_stream({data, size});
  if (!first) return 0;
  const std::vector<std::uint8_t> bytes = corv::write_save_stream(*first.data);
  const corv::SaveReadResult second = corv::read_save_stream(bytes);
  if (!second || !(*second.data == *first.data)) std::abort();
  return 0;
}
