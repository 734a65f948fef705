// kvserve, the page's little web server, asked what a browser asks and what a
// hostile page in the same browser could ask, over real sockets:
//   - files: the right type, length, nosniff and the page's policy; HEAD
//     with the length and no body;
//   - paths it must refuse and live on: NUL and bad escapes (400), a way out
//     of the folder, a link that leads out of it, a folder, a missing file;
//   - methods other than GET and HEAD: 405 with Allow;
//   - the Host header on loopback: its own address and localhost, nothing
//     else (a name rebound to 127.0.0.1);
//   - a few thousand random request lines, paths and headers, after which
//     the same process still serves the page;
//   - its command line, as ./dev.sh serve hands it on: a bad or taken port,
//     an unknown option, --host without an address or with one that is not
//     this machine's, each refused in one line; --host 0.0.0.0 serving
//     other machines' names and printing an address for a phone.
// The server runs as the command a developer starts, in its own process, so
// that a request that ends it is seen.
//
//   node test_kvserve.js SOURCE_DIR
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');

const [sourceDir] = process.argv.slice(2);
if (!sourceDir) {
  console.error('usage: node test_kvserve.js SOURCE_DIR');
  process.exit(2);
}
const server = path.join(sourceDir, 'tools', 'kvserve', 'kvserve.js');

let passed = 0;
let failed = 0;
function check(name, ok, detail) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    console.log('FAILED  ' + name + (detail === undefined ? '' : ': ' + detail));
  }
}

// The site: a page, a wasm, a folder, links in and out; a secret beside it.
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'kv-serve-'));
const site = path.join(tmp, 'site');
fs.mkdirSync(path.join(site, 'sub'), { recursive: true });
const page = '<!doctype html><title>t</title>\n';
fs.writeFileSync(path.join(site, 'index.html'), page);
fs.writeFileSync(path.join(site, 'game.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
fs.writeFileSync(path.join(site, 'sub', 'index.html'), page);
fs.writeFileSync(path.join(tmp, 'secret.txt'), 'secret\n');
fs.symlinkSync(path.join(tmp, 'secret.txt'), path.join(site, 'out.txt'));
fs.symlinkSync(tmp, path.join(site, 'outdir'));
fs.symlinkSync('index.html', path.join(site, 'in.html'));

function request(port, method, target, headers = {}) {
  return new Promise((resolve) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: target, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers,
                                    body: Buffer.concat(chunks) }));
    });
    req.on('error', (err) => resolve({ status: 0, error: err.message, headers: {}, body: Buffer.alloc(0) }));
    req.end();
  });
}

// Raw bytes to the server; resolves once it closes or after a short while.
function raw(port, bytes) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    let answer = '';
    const done = () => { socket.destroy(); resolve(answer); };
    socket.setTimeout(500, done);
    socket.on('data', (d) => { answer += d.toString('latin1'); });
    socket.on('error', done);
    socket.on('close', done);
    socket.end(bytes);
  });
}

function start(args = [site, '0']) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [server, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/[0-9.]+:(\d+)\/.*\n/.exec(out);
      if (m) resolve({ child, port: Number(m[1]), line: out.trim() });
    });
    child.stderr.on('data', (d) => process.stderr.write(d));
    child.on('exit', (code) => reject(new Error('kvserve ended with status ' + code)));
  });
}

// A little deterministic generator, so that a failure repeats.
let seed = 12345;
function random(n) {
  seed = (seed * 1103515245 + 12345) & 0x7fffffff;
  return seed % n;
}
function randomText(length, alphabet) {
  let s = '';
  for (let i = 0; i < length; ++i) s += alphabet[random(alphabet.length)];
  return s;
}

async function main() {
  const { child, port } = await start();
  let ended = null;
  child.removeAllListeners('exit');
  child.on('exit', (code, signal) => { ended = signal || code; });
  const own = { Host: `127.0.0.1:${port}` };

  const index = await request(port, 'GET', '/', own);
  check('GET / answers 200 with the page', index.status === 200 && index.body.toString() === page,
        index.status);
  check('the page is text/html', /^text\/html/.test(index.headers['content-type'] || ''));
  check('the page has its length', index.headers['content-length'] === String(page.length),
        index.headers['content-length']);
  check('nosniff', index.headers['x-content-type-options'] === 'nosniff',
        index.headers['x-content-type-options']);
  // The README's policy, the one the page's own test plays under.
  const { Policy } = require(server);
  check('the page\'s policy', index.headers['content-security-policy'] === Policy,
        index.headers['content-security-policy']);
  const readme = fs.readFileSync(path.join(sourceDir, 'README.md'), 'utf8');
  const documented = /^Content-Security-Policy: (.*)$/m.exec(readme);
  check('the README documents the policy sent', documented && documented[1] === Policy,
        documented && documented[1]);
  check('the policy is strict',
        /script-src 'self' 'wasm-unsafe-eval'/.test(Policy) && /default-src 'self'/.test(Policy) &&
            !/unsafe-inline/.test(Policy));
  const wasm = await request(port, 'GET', '/game.wasm', own);
  check('the wasm as application/wasm', wasm.headers['content-type'] === 'application/wasm' &&
                                            wasm.body.length === 8);
  const linkIn = await request(port, 'GET', '/in.html', own);
  check('a link to a file in the folder is served', linkIn.status === 200, linkIn.status);
  const sub = await request(port, 'GET', '/sub/', own);
  check('a folder\'s index.html', sub.status === 200, sub.status);

  const head = await request(port, 'HEAD', '/', own);
  check('HEAD: 200, the length, no body',
        head.status === 200 && head.headers['content-length'] === String(page.length) &&
            head.body.length === 0,
        `${head.status} ${head.headers['content-length']} ${head.body.length}`);

  const refused = [
    ['/%00', 400], ['/index.html%00.png', 400], ['/%E0%A4%A', 400], ['/%ff', 400],
    ['/out.txt', 404], ['/outdir/secret.txt', 404], ['/sub', 404], ['/nothing', 404],
    ['/..%2fsecret.txt', 403], ['/%2e%2e/secret.txt', 404], ['/sub/..%2f..%2fsecret.txt', 403],
  ];
  for (const [target, status] of refused) {
    const answer = await request(port, 'GET', target, own);
    check(`GET ${target} answers ${status}`, answer.status === status, answer.status);
    check(`GET ${target} gives nothing of the secret`, !answer.body.includes('secret'));
  }
  check('the server lives on after the refused paths', ended === null, ended);

  for (const method of ['POST', 'PUT', 'DELETE', 'TRACE', 'OPTIONS', 'PATCH']) {
    const answer = await request(port, method, '/', own);
    check(`${method} answers 405`, answer.status === 405, answer.status);
    check(`${method} names GET and HEAD as allowed`, answer.headers.allow === 'GET, HEAD',
          answer.headers.allow);
    check(`${method} sends no file`, !answer.body.includes('doctype'));
    check(`${method} answered with nosniff`, answer.headers['x-content-type-options'] === 'nosniff');
  }

  const hosts = [
    [`127.0.0.1:${port}`, 200], [`localhost:${port}`, 200], ['localhost', 200],
    [`LOCALHOST:${port}`, 200], [`evil.example:${port}`, 403], ['evil.example', 403],
    [`127.0.0.1.evil.example:${port}`, 403], [`localhost.evil.example:${port}`, 403],
    [`[::1]:${port}`, 403],
  ];
  for (const [host, status] of hosts) {
    const answer = await request(port, 'GET', '/', { Host: host });
    check(`Host ${host} answers ${status}`, answer.status === status, answer.status);
    if (status !== 200) check(`Host ${host} gives no page`, !answer.body.includes('doctype'));
  }

  // The fuzz: request lines, paths and headers of every kind of byte.
  const pathBytes = 'abcz/.%0123456789ABCDEFef?#&=+~\\:;@!$\'()*,[]{}|^` "<>\x00\x01\x7f\xc3\xa9\xff';
  const methods = ['GET', 'HEAD', 'POST', 'get', 'G\x00T', 'CONNECT', 'PRI', 'X'];
  for (let i = 0; i < 3000; ++i) {
    const target = '/' + randomText(random(80), pathBytes);
    const kind = random(4);
    if (kind === 0) {
      // Through Node's client, where it takes the path at all.
      try {
        await request(port, methods[random(3)], encodeURI(target), own);
      } catch (e) { /* a path the client refuses to send */ }
    } else {
      let text = `${methods[random(methods.length)]} ${target} HTTP/1.${random(2)}\r\n`;
      const headers = random(6);
      for (let h = 0; h < headers; ++h) {
        text += randomText(1 + random(12), 'HostRangeAccept-:\x00 ') + ': ' +
                randomText(random(40), pathBytes) + '\r\n';
      }
      if (kind !== 3) text += `Host: ${random(2) ? `127.0.0.1:${port}` : randomText(10, pathBytes)}\r\n`;
      text += '\r\n';
      await raw(port, Buffer.from(text, 'latin1'));
    }
    if (ended !== null) break;
  }
  check('the server lives on after the fuzz', ended === null, ended);
  const after = await request(port, 'GET', '/', own);
  check('and still serves the page', after.status === 200 && after.body.toString() === page,
        after.status);

  child.kill();
  await commandLine();
  fs.rmSync(tmp, { recursive: true, force: true });
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

// kvserve ARGS run until it exits: { status, out, err }.
function run(args) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [server, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '', err = '';
    const timer = setTimeout(() => child.kill('SIGKILL'), 10000);
    child.stdout.on('data', (d) => { out += d; });
    child.stderr.on('data', (d) => { err += d; });
    child.on('exit', (status, signal) => {
      clearTimeout(timer);
      resolve({ status: signal || status, out, err });
    });
  });
}

async function commandLine() {
  const busy = net.createServer();
  await new Promise((resolve) => busy.listen(0, '127.0.0.1', resolve));
  const taken = busy.address().port;
  const refused = [
    // [arguments, status, what its first line says]
    [[site, 'abc'], 2, /^kvserve: the port is a number from 0 to 65535.*"abc"/],
    [[site, '65536'], 2, /^kvserve: the port is a number from 0 to 65535.*"65536"/],
    [[site, '-1'], 2, /^kvserve: unknown option "-1"/],
    [[site, '8000', '--frob'], 2, /^kvserve: unknown option "--frob"/],
    [[site, '8000', '--host'], 2, /^kvserve: --host needs an address/],
    [[site, '--host='], 2, /^kvserve: --host needs an address/],
    [[site, '8000', '9000'], 2, /^usage: /],
    [[path.join(site, 'none')], 2, /^kvserve: ".*none" holds no index\.html/],
    [[site, '0', '--host', '203.0.113.7'], 1,
     /^kvserve: 203\.0\.113\.7 is not an address of this machine/],
    [[site, String(taken)], 1, new RegExp(`^kvserve: port ${taken} is taken on 127\\.0\\.0\\.1.*` +
                                          `another port \\(\\./dev\\.sh serve ${taken + 1}`)],
  ];
  for (const [args, status, says] of refused) {
    const r = await run(args);
    const name = `kvserve ${args.slice(1).join(' ')}`;
    check(`${name}: status ${status}`, r.status === status, `${r.status}: ${r.err}`);
    check(`${name}: says why in its first line`, says.test(r.err.split('\n')[0]) && r.out === '',
          JSON.stringify(r.err));
    if (status === 2) check(`${name}: with the usage`, /usage: .*--host ADDRESS/.test(r.err), r.err);
  }
  busy.close();

  // On every network: an address to open elsewhere, and another machine's
  // name for it answered, as a phone's request would be; on loopback, the
  // default, that name is refused.
  const shared = await start([site, '0', '--host', '0.0.0.0']);
  check('--host 0.0.0.0 prints an address and says a phone can open it',
        /^Serving .* at http:\/\/[0-9.]+:\d+\/.*phone/.test(shared.line), shared.line);
  const far = await request(shared.port, 'GET', '/', { Host: `192.0.2.7:${shared.port}` });
  check('--host 0.0.0.0 serves a request by another name', far.status === 200, far.status);
  shared.child.kill();
  const local = await start();
  const near = await request(local.port, 'GET', '/', { Host: `192.0.2.7:${local.port}` });
  check('by default it serves this machine only', near.status === 403 &&
        /^Serving .* at http:\/\/127\.0\.0\.1:\d+\/; Ctrl\+C stops it\.$/.test(local.line),
        `${near.status} ${local.line}`);
  local.child.kill();
}

main().catch((err) => {
  console.log('FAILED  ' + err.message);
  process.exit(1);
});
