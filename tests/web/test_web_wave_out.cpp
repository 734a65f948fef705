// The audio device over the page's Web Audio, run under Node against a
// stand-in for the browser's AudioContext (installed by the test into the
// global scope, as a page has it): the context and its script node, the
// wait for the player's first key or click, what each pull of the page's
// audio carries and which blocks it hands back, pause and volume within a
// pull, a reset between two, refusals, a page with no audio, and the
// engine's beep sample for sample where the four blocks put it. The
// promises every device keeps are the contract's, run here on the
// stand-in too.
#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/web/uWebWaveOut.h"
#include "sound/uSoundEngine.h"
#include "tests/sound/uGameWaveFormat.h"
#include "tests/sound/uWaveClient.h"
#include "tests/sound/uWaveOutContract.h"

using namespace KvWave;

// clang-format off
// The stand-in: a context that starts suspended, as a page's does before
// any gesture, and records its script node; listeners on the global scope.
EM_JS(void, FakeInstall, (int AReportedRate), {
  globalThis.KvFake = { Contexts: [], Listeners: [], Rate: AReportedRate };
  globalThis.addEventListener = function (Type, Fn, Capture) {
    KvFake.Listeners.push({ Type: Type, Fn: Fn, Capture: Capture });
  };
  globalThis.removeEventListener = function (Type, Fn, Capture) {
    KvFake.Listeners = KvFake.Listeners.filter(function (L) {
      return !(L.Type === Type && L.Fn === Fn && L.Capture === Capture);
    });
  };
  globalThis.AudioContext = function (Options) {
    this.sampleRate = KvFake.Rate > 0 ? KvFake.Rate : Options.sampleRate;
    this.state = 'suspended';
    this.destination = { Name: 'destination' };
    this.Resumes = 0;
    this.Node = null;
    KvFake.Contexts.push(this);
  };
  AudioContext.prototype.createScriptProcessor = function (Size, Inputs, Outputs) {
    this.Node = { Size: Size, Inputs: Inputs, Outputs: Outputs, Target: null, onaudioprocess: null,
                  connect: function (T) { this.Target = T; },
                  disconnect: function () { this.Target = null; } };
    return this.Node;
  };
  AudioContext.prototype.resume = function () {
    ++this.Resumes;
    this.state = 'running';
    return Promise.resolve();
  };
  AudioContext.prototype.close = function () {
    this.state = 'closed';
    return Promise.resolve();
  };
});

EM_JS(void, FakeRemove, (), {
  delete globalThis.AudioContext;
  delete globalThis.addEventListener;
  delete globalThis.removeEventListener;
  delete globalThis.KvFake;
});

// What the last context made looks like, as a number: -1 for no context.
//   0 sampleRate  1 state (0 suspended, 1 running, 2 closed)  2 resumes
//   3 node size   4 node inputs  5 node outputs  6 node connected to the
//   destination  7 node still has its handler  8 listeners  9 contexts made
EM_JS(int, FakeLook, (int AWhat), {
  var C = KvFake.Contexts[KvFake.Contexts.length - 1];
  if (AWhat === 9) return KvFake.Contexts.length;
  if (AWhat === 8) return KvFake.Listeners.length;
  if (!C) return -1;
  var N = C.Node;
  switch (AWhat) {
    case 0: return C.sampleRate;
    case 1: return ['suspended', 'running', 'closed'].indexOf(C.state);
    case 2: return C.Resumes;
    case 3: return N ? N.Size : -1;
    case 4: return N ? N.Inputs : -1;
    case 5: return N ? N.Outputs : -1;
    case 6: return N && N.Target === C.destination ? 1 : 0;
    case 7: return N && typeof N.onaudioprocess === 'function' ? 1 : 0;
  }
  return -1;
});

// Sends an event of that type to every listener for it; how many heard it.
EM_JS(int, FakeGesture, (const char* AType), {
  var Type = UTF8ToString(AType);
  var Heard = 0;
  KvFake.Listeners.slice().forEach(function (L) {
    if (L.Type === Type) { L.Fn({ type: Type }); ++Heard; }
  });
  return Heard;
});

// The graph asks the last context's node for ACount samples, as the page's
// audio does; they land in AOut. False when the node no longer asks.
EM_JS(int, FakePull, (float* AOut, int ACount), {
  var C = KvFake.Contexts[KvFake.Contexts.length - 1];
  if (!C || !C.Node || typeof C.Node.onaudioprocess !== 'function') return 0;
  var Buffer = new Float32Array(ACount);
  C.Node.onaudioprocess({ outputBuffer: { getChannelData: function (I) { return Buffer; } } });
  HEAPF32.set(Buffer, AOut >> 2);
  return 1;
});
// clang-format on

namespace {

using namespace KvTest;
using TClient = TWaveClient;
using TBlocks = TNumberedBlocks;
constexpr int Block = WaveBlock;

// The device over the stand-in for the shared promises: the test is the
// page's audio, asking for a block at a time.
class TWebRig : public KvTest::TWaveOutRig {
 public:
  TWebRig() { FakeInstall(0); }
  ~TWebRig() override { FakeRemove(); }
  TWaveOut& Device() override { return FDevice; }
  void PlayABlock() override {
    std::vector<float> Out(Block);
    FakePull(Out.data(), Block);
  }
  bool HasAThreadOfItsOwn() const override { return false; }

 private:
  TWebWaveOut FDevice;
};

std::unique_ptr<KvTest::TWaveOutRig> MakeWebRig() { return std::make_unique<TWebRig>(); }

class WebWaveOut : public ::testing::Test {
 protected:
  void SetUp() override { FakeInstall(0); }
  void TearDown() override { FakeRemove(); }

  // ACount samples pulled by the graph, back as the 16-bit samples they
  // were (each is exactly its sample / 32768). Empty when nothing pulls.
  static TSamples Pull(int ACount) {
    std::vector<float> Out(static_cast<std::size_t>(ACount), 99.0f);
    if (!FakePull(Out.data(), ACount)) return {};
    TSamples Samples;
    for (const float F : Out) {
      const float Scaled = F * 32768.0f;
      const auto S = static_cast<std::int16_t>(Scaled);
      EXPECT_EQ(static_cast<float>(S), Scaled) << "not a 16-bit sample: " << F;
      Samples.push_back(S);
    }
    return Samples;
  }
  static TSamples PullBlocks(int ABlocks) {
    TSamples All;
    for (int i = 0; i < ABlocks; ++i) {
      const TSamples One = Pull(Block);
      All.insert(All.end(), One.begin(), One.end());
    }
    return All;
  }
};

TEST_F(WebWaveOut, OpensAContextAtTheStreamsRateWithOneNodePullingBlocksOfItsOwnSize) {
  TWebWaveOut Device;
  TClient Client;
  EXPECT_EQ(FakeLook(9), 0);
  ASSERT_EQ(Client.Open(Device), MMSYSERR_NOERROR);
  EXPECT_NE(Device.Context(), 0);
  EXPECT_EQ(Client.FOpens, 1);
  EXPECT_EQ(FakeLook(9), 1);
  EXPECT_EQ(FakeLook(0), 22050);
  EXPECT_EQ(FakeLook(3), TWebWaveOut::PullSamples);
  EXPECT_EQ(FakeLook(4), 0);  // no input
  EXPECT_EQ(FakeLook(5), 1);  // one channel out
  EXPECT_EQ(FakeLook(6), 1);
  EXPECT_EQ(Device.waveOutClose(Client.FHandle), MMSYSERR_NOERROR);
  EXPECT_EQ(Client.FCloses, 1);
  EXPECT_EQ(Device.Context(), 0);
  EXPECT_EQ(FakeLook(1), 2);  // closed
  EXPECT_EQ(FakeLook(6), 0);  // and taken out of the graph
  EXPECT_EQ(FakeLook(7), 0);
}

TEST_F(WebWaveOut, TheContextWaitsForThePlayersFirstKeyOrClick) {
  const char* const Gestures[] = {"keydown", "mousedown", "pointerdown", "touchend", "click"};
  for (const char* Gesture : Gestures) {
    SCOPED_TRACE(Gesture);
    TWebWaveOut Device;
    TClient Client;
    ASSERT_EQ(Client.Open(Device), MMSYSERR_NOERROR);
    EXPECT_EQ(FakeLook(1), 0) << "sounding before any gesture";
    EXPECT_EQ(FakeGesture("keyup"), 0);
    EXPECT_EQ(FakeGesture("mousemove"), 0);
    EXPECT_EQ(FakeLook(2), 0);
    EXPECT_EQ(FakeGesture(Gesture), 1);
    EXPECT_EQ(FakeLook(1), 1);
    EXPECT_EQ(FakeLook(2), 1);
    // A running context is left alone by later gestures.
    FakeGesture(Gesture);
    EXPECT_EQ(FakeLook(2), 1);
    EXPECT_EQ(Device.waveOutClose(Client.FHandle), MMSYSERR_NOERROR);
    EXPECT_EQ(FakeLook(8), 0) << "a listener outlived the device";
  }
}

TEST_F(WebWaveOut, EachPullCarriesTheNextSamplesAndHandsBackTheBlocksThePullBeforeSent) {
  constexpr int Length = 300;  // shorter than a pull: a pull spans blocks
  TWebWaveOut Device;
  TClient Client;
  TBlocks Blocks(3, Length);
  ASSERT_EQ(Client.Open(Device, Blocks), MMSYSERR_NOERROR);
  for (std::size_t k = 0; k < 3; ++k) {
    ASSERT_EQ(Client.Write(Blocks, k, k + 1), MMSYSERR_NOERROR);
    EXPECT_EQ(Client.Write(Blocks, k, k + 1), WAVERR_STILLPLAYING);
  }

  // 512 + 388: blocks 0 and 1 whole and 212 of block 2, then the rest of it
  // and silence. A block is handed back by the pull after the one that
  // sent its last sample.
  const TSamples First = Pull(Block);
  EXPECT_TRUE(Client.FDone.empty());
  const TSamples Second = Pull(Block);
  ASSERT_EQ(Client.FDone.size(), 1u);
  EXPECT_EQ(Blocks.Header(0)->dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
  EXPECT_NE(Blocks.Header(1)->dwFlags & WHDR_INQUEUE, 0u);
  const TSamples Third = Pull(Block);
  EXPECT_EQ(Client.FDone.size(), 3u);

  TSamples Want = TBlocks::Stream(3, Length);
  Want.resize(3 * Block, 0);  // dry: silence
  TSamples Got = First;
  Got.insert(Got.end(), Second.begin(), Second.end());
  Got.insert(Got.end(), Third.begin(), Third.end());
  EXPECT_EQ(Got, Want);
  EXPECT_EQ(Device.SamplesOut(), 3u * Block);

  // A block written while the queue is dry leads the very next pull.
  ASSERT_EQ(Client.Write(Blocks, 1, 2), MMSYSERR_NOERROR);
  const TSamples Again = Pull(Block);
  EXPECT_TRUE(std::equal(Blocks.FData[1].begin(), Blocks.FData[1].end(), Again.begin()));
  Pull(Block);
  EXPECT_EQ(Client.FDone.size(), 4u);
  EXPECT_EQ(Client.UnprepareAndClose(Blocks), MMSYSERR_NOERROR);
}

TEST_F(WebWaveOut, PausedItPlaysSilenceAndGoesOnWhereItWasSilencedItKeepsTheBlocks) {
  TWebWaveOut Device;
  TClient Client;
  TBlocks Blocks(2, Block);
  ASSERT_EQ(Client.Open(Device, Blocks, 2), MMSYSERR_NOERROR);
  // Half of block 0, then a pause: silence, and nothing handed back.
  const TSamples Half = Pull(Block / 2);
  ASSERT_EQ(Device.waveOutPause(Client.FHandle), MMSYSERR_NOERROR);
  EXPECT_EQ(PullBlocks(3), TSamples(3 * Block, 0));
  EXPECT_TRUE(Client.FDone.empty());
  // Restarted, the rest of block 0 comes first.
  ASSERT_EQ(Device.waveOutRestart(Client.FHandle), MMSYSERR_NOERROR);
  const TSamples Rest = Pull(Block / 2);
  TSamples Got = Half;
  Got.insert(Got.end(), Rest.begin(), Rest.end());
  EXPECT_EQ(Got, Blocks.FData[0]);
  // At no volume block 1 goes out as silence and comes back as it was.
  ASSERT_EQ(Device.waveOutSetVolume(Client.FHandle, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(Pull(Block), TSamples(Block, 0));
  Pull(Block);
  ASSERT_EQ(Client.FDone.size(), 2u);
  EXPECT_EQ(Blocks.FData, TBlocks(2).FData) << "the blocks themselves were touched";
  // Full volume again: the samples exactly as written.
  ASSERT_EQ(Device.waveOutSetVolume(Client.FHandle, 0xFFFFFFFF), MMSYSERR_NOERROR);
  ASSERT_EQ(Client.Write(Blocks, 1, 2), MMSYSERR_NOERROR);
  EXPECT_EQ(Pull(Block), Blocks.FData[1]);
  EXPECT_EQ(Device.waveOutPause(nullptr), MMSYSERR_INVALHANDLE);
  Pull(Block);
  EXPECT_EQ(Client.UnprepareAndClose(Blocks), MMSYSERR_NOERROR);
}

TEST_F(WebWaveOut, ResetHandsBackEveryBlockBeforeItReturnsAndCloseWaitsForIt) {
  TWebWaveOut Device;
  TClient Client;
  TBlocks Blocks(4);
  ASSERT_EQ(Client.Open(Device, Blocks, 4), MMSYSERR_NOERROR);
  Pull(Block / 2);  // half of block 0
  Pull(Block);      // the rest of it, sent in full, and half of block 1
  ASSERT_TRUE(Client.FDone.empty());
  EXPECT_EQ(Device.waveOutUnprepareHeader(Client.FHandle, Blocks.Header(2), sizeof(WAVEHDR)),
            WAVERR_STILLPLAYING);
  EXPECT_EQ(Device.waveOutClose(Client.FHandle), WAVERR_STILLPLAYING);

  // The page's audio runs on the page's one thread: nothing of the reset's
  // is left on its way once it returns.
  EXPECT_EQ(Device.waveOutReset(Client.FHandle), MMSYSERR_NOERROR);
  EXPECT_EQ(Client.FDone.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_EQ(Blocks.Header(k)->dwFlags, WHDR_PREPARED | WHDR_DONE) << k;
  EXPECT_EQ(Pull(Block), TSamples(Block, 0));

  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(Device.waveOutUnprepareHeader(Client.FHandle, Blocks.Header(k), sizeof(WAVEHDR)),
              MMSYSERR_NOERROR);
    EXPECT_EQ(Client.Write(Blocks, k, k + 1), WAVERR_UNPREPARED);
  }
  EXPECT_EQ(Device.waveOutClose(Client.FHandle), MMSYSERR_NOERROR);
  EXPECT_TRUE(Pull(Block).empty()) << "the node still pulls after the close";
}

TEST_F(WebWaveOut, RefusesWhatItCannotPlayAndHandlesItDidNotGive) {
  TWebWaveOut Device;
  TClient Client;
  HWAVEOUT Handle = nullptr;
  const auto Cb = reinterpret_cast<DWORD_PTR>(&TClient::Callback);
  const auto Me = reinterpret_cast<DWORD_PTR>(&Client);
  WAVEFORMATEX Format = GameFormat();
  EXPECT_EQ(Device.waveOutOpen(nullptr, WAVE_MAPPER, &Format, Cb, Me, CALLBACK_FUNCTION),
            MMSYSERR_INVALPARAM);
  EXPECT_EQ(Device.waveOutOpen(&Handle, WAVE_MAPPER, nullptr, Cb, Me, CALLBACK_FUNCTION),
            MMSYSERR_INVALPARAM);
  EXPECT_EQ(Device.waveOutOpen(&Handle, 3, &Format, Cb, Me, CALLBACK_FUNCTION),
            MMSYSERR_BADDEVICEID);
  EXPECT_EQ(Device.waveOutOpen(&Handle, WAVE_MAPPER, &Format, Cb, Me, 0x00050000),
            MMSYSERR_INVALFLAG);  // an event to signal: not here
  struct {
    const char* Why;
    void (*Spoil)(WAVEFORMATEX&);
  } const Formats[] = {
      {"stereo", [](WAVEFORMATEX& F) { F.nChannels = 2, F.nBlockAlign = 4; }},
      {"8 bits", [](WAVEFORMATEX& F) { F.wBitsPerSample = 8, F.nBlockAlign = 1; }},
      {"not PCM", [](WAVEFORMATEX& F) { F.wFormatTag = 3; }},
      {"no rate", [](WAVEFORMATEX& F) { F.nSamplesPerSec = 0; }},
      {"block align", [](WAVEFORMATEX& F) { F.nBlockAlign = 1; }},
  };
  for (const auto& F : Formats) {
    Format = GameFormat();
    F.Spoil(Format);
    EXPECT_EQ(Device.waveOutOpen(&Handle, WAVE_MAPPER, &Format, Cb, Me, CALLBACK_FUNCTION),
              WAVERR_BADFORMAT)
        << F.Why;
  }
  Format = GameFormat();
  EXPECT_EQ(Device.waveOutOpen(&Handle, WAVE_MAPPER, &Format, Cb, Me,
                               CALLBACK_FUNCTION | WAVE_FORMAT_QUERY),
            MMSYSERR_NOERROR);
  EXPECT_EQ(FakeLook(9), 0) << "a query or a refusal made a context";
  EXPECT_EQ(Client.FOpens, 0);

  TBlocks Blocks(1);
  EXPECT_EQ(Device.waveOutPrepareHeader(nullptr, Blocks.Header(0), sizeof(WAVEHDR)),
            MMSYSERR_INVALHANDLE);
  ASSERT_EQ(Client.Open(Device), MMSYSERR_NOERROR);
  const HWAVEOUT First = Client.FHandle;
  HWAVEOUT Twice = nullptr;
  EXPECT_EQ(Device.waveOutOpen(&Twice, WAVE_MAPPER, &Format, Cb, Me, CALLBACK_FUNCTION),
            MMSYSERR_ALLOCATED);
  EXPECT_EQ(Device.waveOutPrepareHeader(First, Blocks.Header(0), sizeof(WAVEHDR) - 1),
            MMSYSERR_INVALPARAM);
  EXPECT_EQ(Device.waveOutWrite(First, nullptr, sizeof(WAVEHDR)), MMSYSERR_INVALPARAM);
  EXPECT_EQ(Device.waveOutClose(First), MMSYSERR_NOERROR);
  ASSERT_EQ(Client.Open(Device), MMSYSERR_NOERROR);
  const HWAVEOUT Second = Client.FHandle;
  EXPECT_NE(Second, First);
  EXPECT_EQ(Device.waveOutPrepareHeader(First, Blocks.Header(0), sizeof(WAVEHDR)),
            MMSYSERR_INVALHANDLE);
  EXPECT_EQ(Device.waveOutReset(First), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(Device.waveOutClose(First), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(Device.waveOutClose(Second), MMSYSERR_NOERROR);
}

TEST_F(WebWaveOut, APageWithNoAudioAtTheRateLeavesTheEngineSilentAndTheGameAsEver) {
  struct {
    const char* Page;
    bool Installed;
    int ReportedRate;
  } const Pages[] = {
      {"no Web Audio", false, 0},
      {"a context that ignores the rate", true, 48000},
  };
  for (const auto& P : Pages) {
    SCOPED_TRACE(P.Page);
    FakeRemove();
    if (P.Installed) FakeInstall(P.ReportedRate);
    TWebWaveOut Device;
    {
      TSoundEngine Engine(&Device);
      EXPECT_EQ(Engine.WaveOutHandle(), nullptr);
      EXPECT_EQ(Device.Context(), 0);
      Engine.PlayBeep(720);
      std::int16_t Samples[Block];
      Engine.FillBuffer(Samples, Block);
      EXPECT_NE(Samples[0], 0);
    }
    if (P.Installed) {
      EXPECT_EQ(FakeLook(1), 2) << "the refused context was left open";
      EXPECT_EQ(FakeLook(8), 0);
    }
  }
}

TEST_F(WebWaveOut, TheEnginesBeepIsHeardSampleForSampleThreeBlocksOnAndStopsWithTheEngine) {
  const TSamples Beep = ReferenceBeep();
  ASSERT_NE(Beep.front(), 0);

  TWebWaveOut Device;
  TSamples Heard;
  constexpr int Before = 6;
  {
    TSoundEngine Engine(&Device);
    ASSERT_NE(Engine.WaveOutHandle(), nullptr);
    Heard = PullBlocks(Before);
    // Between two pulls: the block handed back by the next one carries the
    // beep, refilled and queued behind the three others.
    Engine.PlayBeep(720);
    const TSamples After = PullBlocks(4 + (static_cast<int>(Beep.size()) + Block - 1) / Block + 1);
    Heard.insert(Heard.end(), After.begin(), After.end());
  }
  EXPECT_EQ(Device.Context(), 0);
  EXPECT_EQ(FakeLook(1), 2);
  EXPECT_TRUE(Pull(Block).empty()) << "the node still pulls after the engine has gone";

  const std::size_t Start = static_cast<std::size_t>(Before + 3) * Block;
  ASSERT_GE(Heard.size(), Start + Beep.size());
  EXPECT_EQ(TSamples(Heard.begin(), Heard.begin() + static_cast<long>(Start)), TSamples(Start, 0));
  EXPECT_EQ(TSamples(Heard.begin() + static_cast<long>(Start),
                     Heard.begin() + static_cast<long>(Start + Beep.size())),
            Beep);
}

}  // namespace

using KvTest::WaveOutContract;
INSTANTIATE_TEST_SUITE_P(Web, WaveOutContract, ::testing::Values(&MakeWebRig));
