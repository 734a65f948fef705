// uSoundEngine -- the software synthesizer: seven voices mixed sample by
// sample into 22050 Hz mono 16-bit blocks, and the output stream that plays
// them: four blocks circulate through the audio device, each refilled and
// queued again as soon as it has played.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/uWaveOut.h"
#include "sound/uSoundTriggers.h"

constexpr int SampleRate = 22050;
constexpr int SoundBlockSamples = 512;
constexpr int SoundBlockCount = 4;

// The device's completion callback; AInstance is the engine. On WOM_DONE of
// a streaming engine it refills the finished block and queues it again on
// AWaveOut; every other notification does nothing.
void WaveOutCallback(KvWave::HWAVEOUT AWaveOut, KvWave::UINT AMsg, KvWave::DWORD_PTR AInstance,
                     KvWave::DWORD_PTR AParam1, KvWave::DWORD_PTR AParam2);

class TSoundEngine : public TSoundTriggers {
 public:
  // Opens ADevice and queues four blocks of silence. With no device, or one
  // that does not open, the engine is silent: the triggers still work and
  // nothing is ever queued.
  explicit TSoundEngine(TWaveOut* ADevice = nullptr);
  // Stops the sound at once and closes the device; a notification already
  // refilling a block is waited for first.
  ~TSoundEngine() override;
  TSoundEngine(const TSoundEngine&) = delete;
  TSoundEngine& operator=(const TSoundEngine&) = delete;

  // Triggers: each stores its values under FLock and returns; none touches
  // a phase or the noise generator.
  void PlayStep() override;
  void PlayJump() override;
  void PlayPlasma() override;
  void PlayZapDeath() override;
  void PlayBeep(double AFreq) override;
  void SetElevatorHum(bool AActive) override;
  void Speak(TSpeechPhrase APhrase) override;

  // The output stream as the player's comforts use it, nothing of the
  // synthesis: a pause stops the device where it is, its four blocks and
  // the voices kept, to go on from there; silenced, the device plays at no
  // volume while the blocks are made and go round exactly as before. Both
  // do nothing on a silent engine.
  void PauseOutput(bool APaused);
  void SilenceOutput(bool ASilent);

  // Writes ACount samples and advances the voices by as many steps. Holds
  // FLock for the whole block, so a block comes from one consistent state.
  // Allocates nothing.
  void FillBuffer(std::int16_t* ABuffer, int ACount);

  // The stream as tests see it: the open device's handle (null when silent
  // and from the moment the destructor starts), the queue entries, blocks.
  KvWave::HWAVEOUT WaveOutHandle() const { return FWaveOut.load(); }
  const KvWave::WAVEHDR& WaveHeader(int AIndex) const { return FWaveHeaders[AIndex]; }
  const std::int16_t* WaveBuffer(int AIndex) const { return FWaveBuffers[AIndex]; }

 private:
  friend void WaveOutCallback(KvWave::HWAVEOUT, KvWave::UINT, KvWave::DWORD_PTR, KvWave::DWORD_PTR,
                              KvWave::DWORD_PTR);

  TWaveOut* const FDevice;
  // Read by the device's thread without the lock; cleared by the destructor
  // before it resets the device.
  std::atomic<KvWave::HWAVEOUT> FWaveOut{nullptr};
  // Notifications between their test of FWaveOut and their last touch of
  // the engine; the destructor waits for it to drain.
  std::atomic<int> FNotifying{0};
  KvWave::WAVEHDR FWaveHeaders[SoundBlockCount] = {};
  std::int16_t FWaveBuffers[SoundBlockCount][SoundBlockSamples] = {};

  std::mutex FLock;  // guards every field below
  std::uint32_t FNoiseSeed = 0;
  double FStepEnv = 0, FStepPhase = 0;
  double FJumpEnv = 0, FJumpFreq = 0, FJumpPhase = 0;
  double FPlasmaEnv = 0, FPlasmaPhase = 0;
  double FZapEnv = 0, FZapPhase = 0;
  double FBeepEnv = 0, FBeepFreq = 0, FBeepPhase = 0;
  double FElevatorHum = 0, FElevatorPhase = 0;
  TSpeechPhrase FSpeechPhrase = spNone;
  double FSpeechTime = 0, FSpeechPhase = 0;
};
