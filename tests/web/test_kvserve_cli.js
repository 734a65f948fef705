// kvserve's command line, as ./dev.sh serve hands it on: a port that is not
// a number or out of range, an unknown option, --host without an address
// and with one that is not this machine's are refused in one line with the
// usage; a port another server holds says so and what to do; --host
// 0.0.0.0 serves the page to other machines' names and prints an address
// to open on a phone.
//
//   node test_kvserve_cli.js SOURCE_DIR
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');

const [sourceDir] = process.argv.slice(2);
if (!sourceDir) {
  console.error('usage: node test_kvserve_cli.js SOURCE_DIR');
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

// Runs kvserve with AARGS until it exits, or until it prints its address
// (then stopped): { status, out, err }.
function run(args) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [server, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '', err = '';
    const timer = setTimeout(() => child.kill('SIGKILL'), 10000);
    child.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n')) child.kill('SIGTERM');
    });
    child.stderr.on('data', (d) => { err += d; });
    child.on('exit', (status, signal) => {
      clearTimeout(timer);
      resolve({ status: signal ? signal : status, out, err, child });
    });
  });
}

function get(port, host) {
  return new Promise((resolve) => {
    http.get({ host: '127.0.0.1', port, path: '/', headers: { Host: host } }, (res) => {
      res.resume();
      res.on('end', () => resolve(res.statusCode));
    }).on('error', (e) => resolve(e.message));
  });
}

(async () => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'kvserve-cli-'));
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>t</title>\n');
  const busy = net.createServer();
  await new Promise((resolve) => busy.listen(0, '127.0.0.1', resolve));
  const taken = busy.address().port;
  try {
    const refused = [
      // [arguments, status, what the line must say]
      [[site, 'abc'], 2, /port is a number from 0 to 65535.*"abc"/],
      [[site, '65536'], 2, /port is a number from 0 to 65535.*"65536"/],
      [[site, '-1'], 2, /unknown option "-1"/],
      [[site, '8000', '--frob'], 2, /unknown option "--frob"/],
      [[site, '8000', '--host'], 2, /--host needs an address/],
      [[site, '--host='], 2, /--host needs an address/],
      [[site, '8000', '9000'], 2, /^usage: /],
      [[path.join(site, 'none')], 2, /holds no index\.html/],
      [[site, '0', '--host', '203.0.113.7'], 1, /203\.0\.113\.7 is not an address of this machine/],
      [[site, String(taken)], 1,
       new RegExp(`port ${taken} is taken on 127\\.0\\.0\\.1.*another port \\(\\./dev\\.sh serve ${taken + 1}`)],
    ];
    for (const [args, status, says] of refused) {
      const r = await run(args);
      const first = r.err.split('\n')[0];
      check(`kvserve ${args.slice(1).join(' ')}: status ${status}`, r.status === status,
            `${r.status}: ${r.err}`);
      check(`kvserve ${args.slice(1).join(' ')}: says why`, says.test(first) &&
            first.startsWith(says.source.startsWith('^usage') ? 'usage' : 'kvserve: ') &&
            r.out === '', JSON.stringify(r.err));
      if (status === 2) {
        check(`kvserve ${args.slice(1).join(' ')}: with the usage`, /usage: .*--host ADDRESS/.test(r.err),
              r.err);
      }
    }

    // On every network: an address to open elsewhere, and a name that is not
    // this machine's own answered, as a phone's request for it would be.
    const child = spawn(process.execPath, [server, site, '0', '--host', '0.0.0.0'],
                        { stdio: ['ignore', 'pipe', 'pipe'] });
    const line = await new Promise((resolve) => {
      let out = '';
      child.stdout.on('data', (d) => {
        out += d;
        if (out.includes('\n')) resolve(out.trim());
      });
      setTimeout(() => resolve(out), 5000);
    });
    const port = Number((/:(\d+)\//.exec(line) || [])[1]);
    check('--host 0.0.0.0 prints an address and says a phone can open it',
          /^Serving .* at http:\/\/[0-9.]+:\d+\/.*phone/.test(line), line);
    check('--host 0.0.0.0 serves a request by another name', (await get(port, '192.0.2.7:' + port)) === 200);
    child.kill('SIGTERM');
    // On loopback, the default, that name is refused.
    const local = spawn(process.execPath, [server, site, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
    const localLine = await new Promise((resolve) => {
      let out = '';
      local.stdout.on('data', (d) => {
        out += d;
        if (out.includes('\n')) resolve(out.trim());
      });
      setTimeout(() => resolve(out), 5000);
    });
    const localPort = Number((/127\.0\.0\.1:(\d+)\//.exec(localLine) || [])[1]);
    check('by default it serves this machine only', localPort > 0 &&
          (await get(localPort, '192.0.2.7:' + localPort)) === 403 &&
          (await get(localPort, '127.0.0.1:' + localPort)) === 200, localLine);
    local.kill('SIGTERM');
  } finally {
    busy.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
