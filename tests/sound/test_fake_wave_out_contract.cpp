// The fake audio device keeps the promises every device keeps: a block
// plays each time the test says so.
#include "platform/scripted/uFakeWaveOut.h"
#include "tests/sound/uWaveOutContract.h"

namespace {

class TFakeRig : public KvTest::TWaveOutRig {
 public:
  TWaveOut& Device() override { return FDevice; }
  void PlayABlock() override { FDevice.PlayNext(); }
  bool HasAThreadOfItsOwn() const override { return false; }

 private:
  TFakeWaveOut FDevice;
};

std::unique_ptr<KvTest::TWaveOutRig> MakeFakeRig() { return std::make_unique<TFakeRig>(); }

}  // namespace

using KvTest::WaveOutContract;
INSTANTIATE_TEST_SUITE_P(Fake, WaveOutContract, ::testing::Values(&MakeFakeRig));
