// What the page's browser test and its benchmark share: build/web/ served from 127.0.0.1,
// Debian's chromium driven by playwright-core (no browser of its own is ever downloaded), and the
// native `quillden design` to hold the page's answers against.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = process.env.QUILLDEN_SOURCE_DIR || path.resolve(here, '../..');
export const webDir = process.env.QUILLDEN_WEB_DIR || path.join(sourceDir, 'build/web');
export const nativeBinary = process.env.QUILLDEN_BINARY ||
  path.join(sourceDir, 'build/debug/quillden');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

// A static server of `directory` on a free port of 127.0.0.1; resolves to { origin, close }.
export function serve(directory = webDir) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const file = path.join(directory, path.normalize(decodeURIComponent(url.pathname)));
    if (!file.startsWith(directory) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        origin: `http://127.0.0.1:${server.address().port}`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// Debian's chromium, headless; the sandbox needs a user other than root.
export function launch() {
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({
    executablePath: process.env.QUILLDEN_CHROMIUM || '/usr/bin/chromium',
    args: root ? ['--no-sandbox'] : [],
  });
}

// A new page in `browser` that records every request it makes anywhere but `origin`.
export async function openPage(browser, origin, viewport = { width: 1440, height: 900 }) {
  const context = await browser.newContext({ viewport, acceptDownloads: true });
  const page = await context.newPage();
  page.foreign = [];
  page.errors = [];
  await page.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(`${origin}/`) || url.startsWith('data:') || url.startsWith('blob:')) {
      return route.continue();
    }
    page.foreign.push(url);
    return route.abort();
  });
  page.on('pageerror', (error) => page.errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') page.errors.push(message.text());
  });
  return page;
}

// Opens `query` (an address's "?...") and waits for the page's first design, whole: the
// figures, the schematic and the plot, and the Monte Carlo where it is asked for.
export async function load(page, origin, query = '') {
  await page.goto(`${origin}/index.html${query}`);
  await settled(page);
}

// Waits until the page has shown everything of its request.
export async function settled(page) {
  await page.waitForFunction(() => window.quilldenPage?.timings.firstDesignMs != null &&
    window.quilldenPage.settled, null, { timeout: 20000 });
}

// The native `quillden design` on `args`: its status and what it wrote. `files` maps names to
// texts the arguments name as files, written to a folder of their own the command runs in.
export function runNative(args, files = {}) {
  let cwd;
  if (Object.keys(files).length > 0) {
    cwd = fs.mkdtempSync(path.join(os.tmpdir(), 'quillden-files-'));
    for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(cwd, name), text);
  }
  const run = spawnSync(nativeBinary, ['design', ...args], { encoding: 'utf8', cwd });
  if (cwd) fs.rmSync(cwd, { recursive: true });
  if (run.error) throw run.error;
  return { status: run.status, out: run.stdout, err: run.stderr };
}

// The command's standard error as the page shows a refusal: each line without the program's
// name, the hint about --help left out.
export function messageText(err) {
  return err.split('\n')
    .filter((line) => line !== '' && line !== "Try 'quillden design --help'.")
    .map((line) => line.replace(/^quillden design: /, '').replace(/^quillden: /, ''))
    .join('\n');
}

// A request as the address names it, and the command's options for it.
export const REQUEST_OPTIONS = [
  ['supply', '--supply'], ['fLow', '--f-low'], ['fHigh', '--f-high'], ['vinPkPk', '--vin'],
  ['voutPkPk', '--vout'], ['vcc', '--vcc'], ['loadOhms', '--load'],
  ['tolerancePct', '--tolerance'], ['parts', '--parts'], ['caps', '--caps'],
  ['series', '--series'], ['capSeries', '--cap-series'], ['opamp', '--opamp'],
];

export function query(request) {
  return `?${new URLSearchParams(request)}`;
}

// The native arguments for a request the page shows with the Monte Carlo off (or on).
export function nativeArgs(request, { monteCarlo = false } = {}) {
  const args = [];
  for (const [name, option] of REQUEST_OPTIONS) {
    if (name in request) args.push(option, request[name]);
  }
  if (!monteCarlo) args.push('--mc-runs', '0');
  return args;
}

// gzip's size of a file, at its best compression.
export function gzipSize(file) {
  const run = spawnSync('gzip', ['-9', '-c', file], { maxBuffer: 64 << 20 });
  return run.stdout.length;
}

// The page's sizes in bytes: the WebAssembly and its script at gzip -9, the same with the page's
// HTML, CSS and scripts, and the page in one file (quillden.html) as it stands and at gzip -9.
export function pageSizes() {
  const wasmAndScript = gzipSize(path.join(webDir, 'quillden.wasm')) +
    gzipSize(path.join(webDir, 'quillden.js'));
  const page = ['index.html', 'page.js', 'bode_plot.js', 'design_command.js', 'design_worker.js',
    'page.css'].reduce((total, file) => total + gzipSize(path.join(webDir, file)), wasmAndScript);
  const single = path.join(webDir, 'quillden.html');
  return { wasmAndScript, page, singleFile: fs.statSync(single).size,
    singleFileGzip: gzipSize(single) };
}

// The sizes as `name: value` lines, in KiB.
export function printPageSizes(sizes) {
  const kib = (bytes) => (bytes / 1024).toFixed(1);
  console.log(`web_wasm_and_script_gzip_kib: ${kib(sizes.wasmAndScript)}`);
  console.log(`web_page_gzip_kib: ${kib(sizes.page)}`);
  console.log(`web_single_file_kib: ${kib(sizes.singleFile)}`);
  console.log(`web_single_file_gzip_kib: ${kib(sizes.singleFileGzip)}`);
}

// The RGBA bytes of a PNG file, through ImageMagick.
export function pngPixels(file) {
  const run = spawnSync('convert', [file, '-depth', '8', 'rgba:-'], { maxBuffer: 64 << 20 });
  if (run.status !== 0) throw new Error(`convert failed: ${run.stderr}`);
  return run.stdout;
}
