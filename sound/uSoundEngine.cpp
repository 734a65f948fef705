// uSoundEngine -- the seven voices and their mix, and the four blocks that
// carry them to the audio device.
#include "sound/uSoundEngine.h"

#include <cmath>
#include <numbers>
#include <thread>

#include "base/uBase.h"

namespace {

constexpr double Dt = 1.0 / SampleRate;
constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr double Silence = 0.001;

// A phase is wrapped once after each step; exactly 1 stays, and a phase
// below 0 (the zap's noisy pitch can step backwards) is left alone.
inline void Advance(double& APhase, double AStep) {
  APhase += AStep;
  if (APhase > 1) APhase -= 1;
}

// Rising from -1 at phase 0 to +1 at phase 0.5 and back.
inline double Triangle(double APhase) { return 1 - 4 * std::fabs(APhase - 0.5); }

}  // namespace

using namespace KvWave;

TSoundEngine::TSoundEngine(TWaveOut* ADevice) : FDevice(ADevice) {
  // Every field starts at zero and the lock exists before anything runs.
  FNoiseSeed = 0x4F8E21A9u;

  WAVEFORMATEX Format{};
  Format.wFormatTag = WAVE_FORMAT_PCM;
  Format.nChannels = 1;
  Format.nSamplesPerSec = SampleRate;
  Format.nAvgBytesPerSec = SampleRate * 2;
  Format.nBlockAlign = 2;
  Format.wBitsPerSample = 16;
  Format.cbSize = 0;

  HWAVEOUT Handle = nullptr;
  if (FDevice == nullptr || FDevice->waveOutOpen(&Handle, WAVE_MAPPER, &Format,
                                                 reinterpret_cast<DWORD_PTR>(&WaveOutCallback),
                                                 reinterpret_cast<DWORD_PTR>(this),
                                                 CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
    FWaveOut = nullptr;  // silent for good
    return;
  }
  // Stored before the first block is queued: no WOM_DONE can come earlier.
  FWaveOut = Handle;

  // Block 0 may already have played and been refilled on the device's
  // thread while the later ones are prepared; FLock keeps the voices whole.
  for (int i = 0; i < SoundBlockCount; ++i) {
    WAVEHDR& Header = FWaveHeaders[i];
    Header = WAVEHDR{};
    Header.lpData = reinterpret_cast<LPSTR>(FWaveBuffers[i]);
    Header.dwBufferLength = sizeof FWaveBuffers[i];
    FDevice->waveOutPrepareHeader(Handle, &Header, sizeof(WAVEHDR));
    FillBuffer(FWaveBuffers[i], SoundBlockSamples);
    FDevice->waveOutWrite(Handle, &Header, sizeof(WAVEHDR));
  }
}

TSoundEngine::~TSoundEngine() {
  const HWAVEOUT Handle = FWaveOut.exchange(nullptr);
  if (Handle == nullptr) return;  // silent: the lock goes with the members

  // From here on every notification finds FWaveOut cleared and does
  // nothing. One that passed its test just before may still be refilling
  // and queueing its block: let it finish, so that the reset hands that
  // block back too and nothing touches a header once it is unprepared.
  while (FNotifying.load() != 0) std::this_thread::yield();

  FDevice->waveOutReset(Handle);
  for (WAVEHDR& Header : FWaveHeaders)
    FDevice->waveOutUnprepareHeader(Handle, &Header, sizeof(WAVEHDR));
  // No notification reaches the engine once the device is closed.
  FDevice->waveOutClose(Handle);
}

void WaveOutCallback(HWAVEOUT AWaveOut, UINT AMsg, DWORD_PTR AInstance, DWORD_PTR AParam1,
                     DWORD_PTR /*AParam2*/) {
  if (AMsg != WOM_DONE || AInstance == 0) return;
  TSoundEngine& Engine = *reinterpret_cast<TSoundEngine*>(AInstance);

  // Counted in before FWaveOut is read and out after the last use of the
  // engine: the destructor, which clears FWaveOut before it reads the
  // count, either sees this notification or is seen by it.
  Engine.FNotifying.fetch_add(1);
  if (Engine.FWaveOut.load() != nullptr) {
    auto* const Header = reinterpret_cast<LPWAVEHDR>(AParam1);
    Engine.FillBuffer(reinterpret_cast<std::int16_t*>(Header->lpData), SoundBlockSamples);
    // Queued again on the handle this call came with; it stays prepared.
    Engine.FDevice->waveOutWrite(AWaveOut, Header, sizeof(WAVEHDR));
  }
  Engine.FNotifying.fetch_sub(1);
}

void TSoundEngine::PauseOutput(bool APaused) {
  const HWAVEOUT Handle = FWaveOut.load();
  if (Handle == nullptr) return;
  if (APaused) {
    FDevice->waveOutPause(Handle);
  } else {
    FDevice->waveOutRestart(Handle);
  }
}

void TSoundEngine::SilenceOutput(bool ASilent) {
  const HWAVEOUT Handle = FWaveOut.load();
  if (Handle != nullptr) FDevice->waveOutSetVolume(Handle, ASilent ? 0x00000000 : 0xFFFFFFFF);
}

void TSoundEngine::PlayStep() {
  std::lock_guard Guard(FLock);
  FStepEnv = 0.65;
}

void TSoundEngine::PlayJump() {
  std::lock_guard Guard(FLock);
  FJumpEnv = 0.85;
  FJumpFreq = 240;
}

void TSoundEngine::PlayPlasma() {
  std::lock_guard Guard(FLock);
  FPlasmaEnv = 0.9;
}

void TSoundEngine::PlayZapDeath() {
  std::lock_guard Guard(FLock);
  FZapEnv = 1.0;
}

void TSoundEngine::PlayBeep(double AFreq) {
  std::lock_guard Guard(FLock);
  FBeepEnv = 0.75;
  FBeepFreq = AFreq;
}

void TSoundEngine::SetElevatorHum(bool AActive) {
  std::lock_guard Guard(FLock);
  FElevatorHum = AActive ? 0.25 : 0;
}

void TSoundEngine::Speak(TSpeechPhrase APhrase) {
  std::lock_guard Guard(FLock);
  FSpeechPhrase = APhrase;
  FSpeechTime = 0;
}

void TSoundEngine::FillBuffer(std::int16_t* ABuffer, int ACount) {
  std::lock_guard Guard(FLock);
  for (int i = 0; i < ACount; ++i) {
    double Mix = 0;

    // One step of the Galois register per sample, heard or not; every
    // voice of this sample shares the value.
    const bool Carry = (FNoiseSeed & 1u) != 0;
    FNoiseSeed >>= 1;
    if (Carry) FNoiseSeed ^= 0xD0000001u;
    const double Noise = static_cast<double>(FNoiseSeed & 0xFFFFu) / 32768.0 - 1.0;

    // Envelopes apply at their value before this sample's decay.
    if (FStepEnv > Silence) {
      Advance(FStepPhase, 340 * Dt);
      Mix += (0.3 * std::sin(TwoPi * FStepPhase) + 0.4 * Noise) * FStepEnv * 0.22;
      FStepEnv *= 0.99;
    }
    if (FJumpEnv > Silence) {
      Advance(FJumpPhase, FJumpFreq * Dt);
      Mix += Triangle(FJumpPhase) * FJumpEnv * 0.22;
      FJumpFreq += 650 * Dt;  // raised after the step: the first sample is at 240 Hz
      FJumpEnv *= 0.9991;
    }
    if (FPlasmaEnv > Silence) {
      Advance(FPlasmaPhase, 115 * Dt);
      const double Square = FPlasmaPhase < 0.5 ? 0.3 : -0.3;
      Mix += (0.45 * Noise + Square) * FPlasmaEnv * 0.32;
      FPlasmaEnv *= 0.9985;
    }
    if (FZapEnv > Silence) {
      Advance(FZapPhase, (60 + 180 * Noise) * Dt);
      const double Square = FZapPhase < 0.5 ? 0.5 : -0.5;
      Mix += (0.4 * Noise + Square) * FZapEnv * 0.45;
      FZapEnv *= 0.9994;
    }
    if (FBeepEnv > Silence) {
      Advance(FBeepPhase, FBeepFreq * Dt);
      Mix += std::sin(TwoPi * FBeepPhase) * FBeepEnv * 0.22;
      FBeepEnv *= 0.9982;
    }
    if (FElevatorHum > Silence) {
      Advance(FElevatorPhase, 92 * Dt);
      Mix += Triangle(FElevatorPhase) * FElevatorHum * 0.35;
    }
    if (FSpeechPhrase != spNone) {
      FSpeechTime += Dt;
      const double Length = FSpeechPhrase == spLockdown ? 1.85 : 1.35;
      if (FSpeechTime >= Length) {
        FSpeechPhrase = spNone;
      } else {
        // Voiced bursts of about 0.165 s every 0.331 s.
        double Gate = std::sin(19 * FSpeechTime);
        if (Gate < 0) Gate = 0;
        const double Pitch = 112 + 18 * std::sin(7.5 * FSpeechTime) - 22 * FSpeechTime / Length;
        Advance(FSpeechPhase, Pitch * Dt);
        Mix +=
            (0.22 * std::sin(6 * std::numbers::pi * FSpeechPhase) + 0.38 * (1 - 2 * FSpeechPhase)) *
            Gate;
      }
    }

    if (Mix > 0.95) Mix = 0.95;
    if (Mix < -0.95) Mix = -0.95;
    ABuffer[i] = static_cast<std::int16_t>(RoundEven(Mix * 28000));
  }
}
