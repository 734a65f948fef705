// Plays the same scripts, sounds and drawings through the Linux build and the
// browser build (under Node) and compares what they give:
//   - every replay's JSON states exactly, odd_steps.kvr's too (its steps
//     round differently in a 128-bit and an 80-bit long double, and the
//     game divides them to the same bits on both);
//   - every replay's sound and a trigger script of every voice: bit for bit;
//   - kvdigest's pixel digests: all equal.
//
//   node compare_builds.js SOURCE_DIR LINUX_BUILD_DIR WEB_BUILD_DIR
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [sourceDir, linuxDir, webDir] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: node compare_builds.js SOURCE_DIR LINUX_BUILD_DIR WEB_BUILD_DIR');
  process.exit(2);
}
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'kv-compare-'));
let failures = 0;
function fail(message) {
  console.log('DIFFERS: ' + message);
  ++failures;
}

function linuxTool(name) {
  const file = path.join(linuxDir, 'tools', name, name);
  if (!fs.existsSync(file)) {
    console.error(`no Linux build of ${name} at ${file}: build ${linuxDir} first`);
    process.exit(2);
  }
  return [file, []];
}
function webTool(name) {
  return [process.execPath,
          ['--no-experimental-fetch', path.join(webDir, 'tools', name, name + '.js')]];
}
// A tool's standard output goes to a file of its own, read once the tool
// has ended: all of it, however the tool's runtime writes (the browser
// build's goes on to the next piece after a write that took only part of
// one) and however late the reader comes on a busy machine.
let runs = 0;
function run([program, pre], args, input) {
  const file = path.join(tmp, `stdout-${++runs}`);
  const fd = fs.openSync(file, 'w');
  let r;
  try {
    r = spawnSync(program, [...pre, ...args],
                  { input: input === undefined ? undefined : Buffer.from(input),
                    stdio: ['pipe', fd, 'pipe'] });
  } finally {
    fs.closeSync(fd);
  }
  if (r.status !== 0) {
    throw new Error(`${program} ${args.join(' ')} exited with ${r.status}: ${r.stderr}`);
  }
  const out = fs.readFileSync(file);
  fs.rmSync(file);
  return out;
}

// Deep comparison; returns the number of reals that differ within the
// tolerance, which is 0 for an exact comparison.
function compareJson(a, b, where, tolerance) {
  if (typeof a === 'number' && typeof b === 'number') {
    if (a === b) return 0;
    const scale = Math.max(Math.abs(a), Math.abs(b), 1);
    const whole = Number.isInteger(a) && Number.isInteger(b);
    if (!whole && Math.abs(a - b) <= tolerance * scale) return 1;
    throw new Error(`${where}: ${a} against ${b}`);
  }
  if (Array.isArray(a) && Array.isArray(b) && a.length === b.length) {
    return a.reduce((n, x, i) => n + compareJson(x, b[i], `${where}[${i}]`, tolerance), 0);
  }
  if (a && b && typeof a === 'object' && typeof b === 'object' && !Array.isArray(a)) {
    const keys = Object.keys(a);
    if (keys.join() !== Object.keys(b).join()) throw new Error(`${where}: other fields`);
    return keys.reduce((n, k) => n + compareJson(a[k], b[k], `${where}.${k}`, tolerance), 0);
  }
  if (a !== b) throw new Error(`${where}: ${JSON.stringify(a)} against ${JSON.stringify(b)}`);
  return 0;
}

// Replays.
const scripts = [
  ...fs.readdirSync(path.join(sourceDir, 'tests/replays'))
      .filter((f) => f.endsWith('.kvr')).sort()
      .map((f) => path.join(sourceDir, 'tests/replays', f)),
  path.join(sourceDir, 'tests/web/odd_steps.kvr'),
];
for (const script of scripts) {
  const name = path.basename(script);
  const sounds = ['linux', 'web'].map((b) => path.join(tmp, `${name}.${b}.raw`));
  const lines = [
    run(linuxTool('kvreplay'), ['--sound', sounds[0], script]),
    run(webTool('kvreplay'), ['--sound', sounds[1], script]),
  ].map((out) => out.toString().trim().split('\n'));
  if (lines[0].length !== lines[1].length || lines[0].length === 0) {
    fail(`${name}: ${lines[0].length} against ${lines[1].length} states`);
    continue;
  }
  try {
    lines[0].forEach((l, i) => {
      compareJson(JSON.parse(l), JSON.parse(lines[1][i]), `${name} state ${i + 1}`, 0);
    });
  } catch (e) {
    fail(e.message);
    continue;
  }
  // A recording checks itself in the browser build too.
  if (fs.readFileSync(script, 'utf8').startsWith('recording ')) {
    try {
      run(webTool('kvreplay'), ['--check', script]);
    } catch (e) {
      fail(`${name}: --check: ${e.message}`);
      continue;
    }
  }
  const [soundA, soundB] = sounds.map((f) => fs.readFileSync(f));
  if (!soundA.equals(soundB)) {
    fail(`${name}: the sound differs (${soundA.length} against ${soundB.length} bytes)`);
    continue;
  }
  console.log(`same: ${name}, ${lines[0].length} states, ${soundA.length / 2} samples`);
}

// Every voice, overlapping, with fills of uneven lengths; a fixed generator
// so both builds read the same script.
let seed = 12345;
function next(n) {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed % n;
}
const voices = ['PlayStep', 'PlayJump', 'PlayPlasma', 'PlayZapDeath', 'PlayBeep',
                'SetElevatorHum', 'Speak'];
const phrases = ['spIntruder', 'spLockdown', 'spAlarm', 'spDefeat'];
const freqs = ['180', '520', '580', '640', '720', '880', '980', '1234.5', '61.75'];
let triggers = '';
for (let i = 0; i < 300; ++i) {
  const v = voices[next(voices.length)];
  if (v === 'PlayBeep') triggers += `PlayBeep ${freqs[next(freqs.length)]}\n`;
  else if (v === 'SetElevatorHum') triggers += `SetElevatorHum ${next(2) ? 'true' : 'false'}\n`;
  else if (v === 'Speak') triggers += `Speak ${phrases[next(phrases.length)]}\n`;
  else triggers += v + '\n';
  triggers += `Fill ${1 + next(9000)}\n`;
}
const synth = [run(linuxTool('kvsynth'), [], triggers), run(webTool('kvsynth'), [], triggers)];
if (synth[0].length === 0 || !synth[0].equals(synth[1])) fail('kvsynth: the samples differ');
else console.log(`same: every voice, ${synth[0].length / 2} samples`);

// Pixels.
const digests = [run(linuxTool('kvdigest'), []), run(webTool('kvdigest'), [])]
    .map((out) => out.toString().trim().split('\n'));
const differing = digests[0].filter((l, i) => l !== digests[1][i]);
if (digests[0].length !== digests[1].length || digests[0].length < 1000) {
  fail(`kvdigest: ${digests[0].length} against ${digests[1].length} drawings`);
} else if (differing.length) {
  fail(`kvdigest: ${differing.length} drawings differ, first ${differing[0]}`);
} else {
  console.log(`same: ${digests[0].length} drawings, pixel for pixel`);
}

fs.rmSync(tmp, { recursive: true, force: true });
console.log(failures ? `${failures} comparisons differ` : 'the builds agree');
process.exit(failures ? 1 : 0);
