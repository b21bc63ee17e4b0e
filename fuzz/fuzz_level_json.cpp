// The JSON level reader on arbitrary bytes, as they stand and after deciphering.

#include "foundation/LevelDataManager.h"

#include "fuzz/FuzzLayoutCheck.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    fuzz::checkReader(&LevelDataManager::parseLayoutJson, bytes);
    LevelDataManager::decipherLevelFile(bytes);
    fuzz::checkReader(&LevelDataManager::parseLayoutJson, bytes);
    return 0;
}
