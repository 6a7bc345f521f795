/*
 * Boots the emulated machine with a chosen amount of extended memory and exercises the XMS
 * wrappers. xms_present returns 0 when a driver answers and 1 when none does. xms_allocate reports
 * a handle together with the driver's error byte. xms_move copies between a plain pointer and an
 * offset in a handle, as described by an XmsMove block. xms_free releases a handle.
 */
#include "support/xms.h"

#include <gtest/gtest.h>

#include <cstring>

#include "pc/machine.h"

namespace {

void boot_with_xms(uint32_t kilobytes) {
    pc::MachineConfig config;
    config.xms_kilobytes = kilobytes;
    pc::boot(config);
}

TEST(Xms, AllocateMoveThereAndBackAndFree) {
    boot_with_xms(1024);
    ASSERT_EQ(xms_present(), 0);
    uint16_t handle = 0;
    // The error byte is preset to EEh, so the later check proves a successful allocation writes 0.
    uint8_t error = 0xEE;
    xms_allocate(64, handle, error);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(error, 0);

    uint8_t out[256], back[256] = {};
    for (int i = 0; i < 256; ++i) out[i] = uint8_t(i * 3);
    // The first block copies 256 bytes from a pointer to offset 1000 of the handle. The second
    // block reads them back into another buffer, so a match shows the data went there and back.
    XmsMove to{};
    to.length = sizeof out;
    to.source_pointer = out;
    to.destination_handle = handle;
    to.destination_offset = 1000;
    EXPECT_EQ(xms_move(&to), 0);
    XmsMove from{};
    from.length = sizeof back;
    from.source_handle = handle;
    from.source_offset = 1000;
    from.destination_pointer = back;
    EXPECT_EQ(xms_move(&from), 0);
    EXPECT_EQ(std::memcmp(out, back, sizeof out), 0);

    EXPECT_EQ(xms_free(handle), 0);
    EXPECT_NE(xms_free(handle), 0);  // the driver's error for a freed handle
}

TEST(Xms, TooLargeARequestGivesTheDriversError) {
    boot_with_xms(1024);
    ASSERT_EQ(xms_present(), 0);
    uint16_t handle = 7;
    uint8_t error = 0;
    // A request of 4096 on a machine booted with 1024 kilobytes fails. The handle is then cleared
    // to 0, even though it was preset to 7.
    xms_allocate(4096, handle, error);
    EXPECT_EQ(handle, 0);
    EXPECT_NE(error, 0);
}

// With no driver, allocate clears both the handle and the error byte to 0, and free and move
// return status 1.
TEST(Xms, NoDriverMeansHandleZeroErrorZeroAndStatusOne) {
    boot_with_xms(0);
    EXPECT_EQ(xms_present(), 1);
    uint16_t handle = 7;
    uint8_t error = 7;
    xms_allocate(16, handle, error);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(xms_free(1), 1);
    XmsMove move{};
    EXPECT_EQ(xms_move(&move), 1);
}

}  // namespace
