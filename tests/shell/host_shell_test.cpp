// Detection of the host shell and the settings the programs take from it.
#include "shell/host_shell.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "platform/machine.h"

namespace {

// The nine signature bytes and the eight block bytes lie 100h apart in one segment, so neither can
// run into the other.
constexpr pc::FarPtr kSignatureAt{0x7000, 0x0100};
constexpr pc::FarPtr kBlockAt{0x7000, 0x0200};

// A shell of the test's own on vector 60h, with its signature and block.
class HostShell : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::Reset();
    shell::ResetShell();
  }
  // Writes just the bytes given, with no terminator, so what an earlier call left behind them
  // stays. The handler answers in ES:BX, with the signature's address for AH = 2 and the block's
  // for AH = 0; for other functions it leaves the registers alone.
  void InstallShell(std::string_view signature) {
    for (std::size_t i = 0; i < signature.size(); ++i) {
      Poke(kSignatureAt, i, static_cast<std::uint8_t>(signature[i]));
    }
    pc::SetVector(0x60, pc::InstallHandler([](pc::Regs& regs) {
                    const pc::FarPtr answer = regs.ah() == 2 ? kSignatureAt : kBlockAt;
                    if (regs.ah() == 0 || regs.ah() == 2) {
                      regs.es = answer.seg;
                      regs.bx = answer.off;
                    }
                  }));
  }
  // The handler gives out the block's address and not its contents, so a test may change the block
  // after InstallShell.
  void SetBlock(std::array<std::uint8_t, 8> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      Poke(kBlockAt, i, bytes[i]);
    }
  }
  static std::uint8_t Block(std::size_t i) {
    return pc::Peek(kBlockAt.seg, static_cast<std::uint16_t>(kBlockAt.off + i));
  }
  static void Poke(pc::FarPtr at, std::size_t i, std::uint8_t value) {
    pc::Poke(at.seg, static_cast<std::uint16_t>(at.off + i), value);
  }
};

// The length is given because the zero byte is part of the signature; a view made from the literal
// alone would end after eight characters.
const std::string_view kSignature("DravLund\0", 9);

TEST_F(HostShell, AbsentShellGivesTheDefaults) {
  EXPECT_FALSE(shell::ShellDetect());
  EXPECT_FALSE(shell::ShellPresent());
  EXPECT_EQ(shell::ShellCardType(), 0);
  EXPECT_TRUE(shell::ShellSoundAllowed());
  EXPECT_TRUE(shell::ShellMouseAllowed());
  EXPECT_FALSE(shell::ShellDetectAndPrepare());
  EXPECT_FALSE(shell::ShellMouseOff());
}

// "DravLund!" agrees in eight bytes and has "!" where the ninth must be zero, so one detection
// refuses it and the other takes it. "DravLunt" differs in the eighth byte, and the failed
// detection must leave no shell present.
TEST_F(HostShell, GameComparesNineBytesCalculatorEight) {
  InstallShell("DravLund!");
  EXPECT_FALSE(shell::ShellDetect());
  EXPECT_TRUE(shell::ShellDetectAndPrepare());
  InstallShell("DravLunt");
  EXPECT_FALSE(shell::ShellDetectAndPrepare());
  EXPECT_FALSE(shell::ShellPresent());
}

// The card byte goes to block byte 2 and the flags to byte 6; the rest is what the queries must
// answer.
struct GameCase {
  std::uint8_t card_byte, flags;
  std::uint8_t card_type;
  bool sound, mouse;
};

TEST_F(HostShell, GameQueriesReadCardTypeAndFlags) {
  InstallShell(kSignature);
  // The card type is the low four bits: A1h gives 1. Flag 02h forbids sound and flag 04h the
  // mouse; F9h has neither bit set, so both stay allowed.
  const GameCase cases[] = {
      {0x03, 0x00, 3, true, true},
      {0xA1, 0x00, 1, true, true},  // the high four bits are not the
                                    // game's
      {0x04, 0x02, 4, false, true},
      {0x02, 0x04, 2, true, false},
      {0x00, 0xFF, 0, false, false},
      {0x0F, 0xF9, 15, true, true},
  };
  for (const GameCase& c : cases) {
    SetBlock({0, 0, c.card_byte, 0, 0, 0, c.flags, 0});
    ASSERT_TRUE(shell::ShellDetect());
    EXPECT_EQ(shell::ShellCardType(), c.card_type);
    EXPECT_EQ(shell::ShellSoundAllowed(), c.sound);
    EXPECT_EQ(shell::ShellMouseAllowed(), c.mouse);
  }
}

struct PrepareCase {
  std::array<std::uint8_t, 8> before, after;
};

TEST_F(HostShell, CalculatorPreparesTheBlockOnce) {
  InstallShell(kSignature);
  // Preparing sets bytes 3 and 4 to 0 and 4 and adds 10h to the flags, so 04h becomes 14h. A card
  // byte of 0 becomes A0h, while 03h stays. With 10h already set nothing is touched, not even a
  // card byte of 0.
  const PrepareCase cases[] = {
      {{1, 1, 0x00, 9, 9, 1, 0x04, 1}, {1, 1, 0xA0, 0, 4, 1, 0x14, 1}},
      {{0, 0, 0x03, 9, 9, 0, 0x00, 0}, {0, 0, 0x03, 0, 4, 0, 0x10, 0}},
      {{0, 0, 0x00, 9, 9, 0, 0x10, 0}, {0, 0, 0x00, 9, 9, 0, 0x10, 0}},  // already prepared
  };
  for (const PrepareCase& c : cases) {
    SetBlock(c.before);
    ASSERT_TRUE(shell::ShellDetectAndPrepare());
    std::array<std::uint8_t, 8> now{};
    for (std::size_t i = 0; i < now.size(); ++i) {
      now[i] = Block(i);
    }
    EXPECT_EQ(now, c.after);
  }
  // The last block has flags 10h, without the mouse bit 04h. The next one has 14h, and the answer
  // must follow it without a new detection.
  EXPECT_TRUE(shell::ShellMouseOff() == false);
  SetBlock({0, 0, 3, 0, 4, 0, 0x14, 0});
  EXPECT_TRUE(shell::ShellMouseOff());
}

}  // namespace
