// The designer's page in Debian's chromium: its answers held against the native
// `quillden design` (the JSON field for field, every entry check's message, the downloads, the
// result screen's pixels), the address as the request, the keyboard alone, nothing fetched from
// anywhere but the page's own server; screenshots at a phone's width and a desktop's; and the
// page's sizes and times as `name: value` lines.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  launch, load, messageText, nativeArgs, openPage, pageSizes, pngPixels, printPageSizes, query,
  REQUEST_OPTIONS, runNative, serve, settled, sourceDir, webDir,
} from './harness.mjs';

const screenshots = process.env.QUILLDEN_WEB_SCREENSHOTS ||
  path.join(sourceDir, 'build/web-screenshots');

// The traced request of the form.
const TRACED = {
  supply: 'dual', fLow: '60', fHigh: '20000', vinPkPk: '1', voutPkPk: '10', vcc: '12',
  loadOhms: '10k', tolerancePct: '1',
};

// Requests the command designs, each for both supplies: the value grammar's prefixes and a unit
// (a character beyond ASCII), every table, both capacitor rules, an fLow below 60, an empty
// tolerance.
const VARIANTS = [
  { fLow: '60', fHigh: '20000', vinPkPk: '1', voutPkPk: '10', vcc: '12', loadOhms: '10k', tolerancePct: '1' },
  { fLow: '20', fHigh: '20k', vinPkPk: '100m', voutPkPk: '5', vcc: '9', loadOhms: '4k7', tolerancePct: '5' },
  { fLow: '100', fHigh: '100k', vinPkPk: '0.2', voutPkPk: '2', vcc: '6', loadOhms: '2.2k', tolerancePct: '10' },
  { fLow: '1k', fHigh: '1M', vinPkPk: '10m', voutPkPk: '1', vcc: '5', loadOhms: '1M', tolerancePct: '' },
  { fLow: '300', fHigh: '3.4k', vinPkPk: '50m', voutPkPk: '3', vcc: '15', loadOhms: '600', tolerancePct: '5', caps: 'up' },
  { fLow: '60', fHigh: '60', vinPkPk: '1', voutPkPk: '7.5', vcc: '22', loadOhms: '47', tolerancePct: '10', caps: 'up' },
  { fLow: '5k', fHigh: '500k', vinPkPk: '1m', voutPkPk: '4', vcc: '8', loadOhms: '100k', tolerancePct: '1', caps: 'nearest' },
  { fLow: '75', fHigh: '15000', vinPkPk: '2', voutPkPk: '9', vcc: '11', loadOhms: '8', tolerancePct: '3' },
  { fLow: '40', fHigh: '200k', vinPkPk: '0.5', voutPkPk: '6', vcc: '7.5', loadOhms: '33k', tolerancePct: '5' },
  { fLow: '120', fHigh: '8k', vinPkPk: '300m', voutPkPk: '10', vcc: '13', loadOhms: '1k5', tolerancePct: '10' },
  { fLow: '2k', fHigh: '50k', vinPkPk: '20m', voutPkPk: '2', vcc: '5', loadOhms: '270', tolerancePct: '1', caps: 'up' },
  { fLow: '60', fHigh: '1e5', vinPkPk: '1E-1', voutPkPk: '8', vcc: '18', loadOhms: '10000', tolerancePct: '5' },
  { fLow: '250', fHigh: '25k', vinPkPk: '0.707', voutPkPk: '7.07', vcc: '9.5', loadOhms: '3.3k', tolerancePct: '' },
  { fLow: '10', fHigh: '30k', vinPkPk: '4m7', voutPkPk: '1.5', vcc: '6', loadOhms: '2M2', tolerancePct: '10', caps: 'up' },
  { fLow: '60', fHigh: '100', vinPkPk: '1', voutPkPk: '3', vcc: '5', loadOhms: '100', tolerancePct: '5' },
  { fLow: '800', fHigh: '800k', vinPkPk: '25m', voutPkPk: '0.75', vcc: '5', loadOhms: '50', tolerancePct: '1' },
  { fLow: '60', fHigh: '20000', vinPkPk: '1', voutPkPk: '10', vcc: '12', loadOhms: '10kΩ', tolerancePct: '10' },
  { fLow: '66', fHigh: '44k', vinPkPk: '0.33', voutPkPk: '9.9', vcc: '21', loadOhms: '680', tolerancePct: '5', caps: 'up' },
];
const DESIGNS = VARIANTS.flatMap((v) => ['dual', 'single'].map((supply) => ({ supply, ...v })));

// Every check of the entries, with a request it refuses (or, for the notes, accepts and tells).
const CHECKS = [
  ['lowest frequency negative', { fLow: '-1' }],
  ['lowest frequency inpractical', { fLow: '64000003', fHigh: '1E8' }],
  ['lowest frequency too large', { fLow: '1e39' }],
  ['highest frequency negative', { fHigh: '-5' }],
  ['highest below lowest', { fLow: '1000', fHigh: '500' }],
  ['highest frequency inpractical', { fHigh: '2E8' }],
  ['highest frequency too large', { fHigh: '1e40' }],
  ['input negative', { vinPkPk: '-1' }],
  ['input zero', { vinPkPk: '0' }],
  ['input above 42', { vinPkPk: '43', voutPkPk: '50' }],
  ['input too large', { vinPkPk: '1e39' }],
  ['output negative', { voutPkPk: '-10' }],
  ['output zero', { voutPkPk: '0' }],
  ['output equals input', { voutPkPk: '1' }],
  ['gain below one', { voutPkPk: '0.5' }],
  ['output beyond the swing limit', { voutPkPk: '45' }],
  ['gain too large', { vinPkPk: '1e-45' }],
  ['output too large', { voutPkPk: '1e39' }],
  ['supply negative', { vcc: '-12' }],
  ['supply below its minimum', { vcc: '4' }],
  ['supply above 22', { vcc: '23' }],
  ['supply too large', { vcc: '1e39' }],
  ['load negative', { loadOhms: '-10k' }],
  ['load zero', { loadOhms: '0' }],
  ['load too large', { loadOhms: '1e39' }],
  ['an empty entry', { vcc: '' }],
  ['a comma', { vinPkPk: '4,7' }],
  ['a value beginning with M', { loadOhms: 'M' }],
  ['text that is no number', { fHigh: 'abc' }],
  ['lowest frequency below 60, stored as 60', { fLow: '20' }],
  ['tolerance too large, stored 0', { tolerancePct: '1e39' }],
];

// The field each option names on stderr.
const FIELD_OF_OPTION = {
  '--f-low': 'fLow', '--f-high': 'fHigh', '--vin': 'vin', '--vout': 'vout', '--vcc': 'vcc',
  '--load': 'load', '--tolerance': 'tolerance', '--supply': 'supply', '--parts': 'parts',
  '--caps': 'caps', '--series': 'series', '--cap-series': 'capSeries', '--opamp': 'opamp',
  '--stock': 'stock', '--opamp-file': 'opampFile',
};

let server;
let browser;
let page;
let partsSupported;
let bomSupported;
const firstDesignTimes = [];

const pageOf = () => page;

// The page's state after its latest design.
function shown() {
  return page.evaluate(() => ({
    json: document.getElementById('design-json').textContent,
    error: document.getElementById('design-error').textContent,
    errorHidden: document.getElementById('design-error').hidden,
    address: location.search,
    messages: Object.fromEntries([...document.querySelectorAll('.message')].map((m) => [
      m.id.replace(/-message$/, ''), m.textContent])),
    invalid: [...document.querySelectorAll('[aria-invalid="true"]')].map((e) => e.id),
    timings: window.quilldenPage.timings,
  }));
}

// Each load starts the page's WebAssembly anew, in the page and in its workers, and a tab's
// process frees the instances of the loads before only when it collects them: after many loads
// a new instance can find no memory. The shared tab is opened afresh every few loads.
const kLoadsPerTab = 8;
let loadsOnTab = 0;
const retired = { foreign: [], errors: [] };  // what the tabs closed so far recorded
async function loadShared(address) {
  if (loadsOnTab >= kLoadsPerTab) {
    retired.foreign.push(...page.foreign);
    retired.errors.push(...page.errors);
    await page.context().close();
    page = await openPage(browser, server.origin);
    loadsOnTab = 0;
  }
  ++loadsOnTab;
  await load(page, server.origin, address);
}

// Types `value` over the output signal's entry, as a person would, and waits until the page has
// designed it and written it to the address.
async function typeOutput(value) {
  await page.focus('#vout');
  await page.keyboard.press('Control+A');
  await page.keyboard.type(value);
  await page.waitForFunction((typed) =>
    new URLSearchParams(location.search).get('voutPkPk') === typed, value);
  await settled(page);
}

async function open(request) {
  await loadShared(query(request));
  firstDesignTimes.push(await page.evaluate(() => window.quilldenPage.timings.firstDesignMs));
  return shown();
}

// Every number the same exactly, the analysis's figures too: the core computes them from the
// basic operations and the square root (portable_math.h), not with the math library's own
// functions, which emscripten's libc and libc++ round differently from glibc's and libstdc++'s.
const figures = { exact: 0 };

function sameNumber(actual, expected) {
  if (actual !== expected) return false;
  figures.exact += 1;
  return true;
}

// Every field of two JSON texts alike, named by its path where one differs.
function assertSameJson(actual, expected, where = '$') {
  if (expected !== null && typeof expected === 'object') {
    assert.equal(typeof actual, 'object', `${where} is not an object or array`);
    assert.notEqual(actual, null, `${where} is null`);
    assert.equal(Array.isArray(actual), Array.isArray(expected), `${where}: array or object`);
    assert.deepEqual(Object.keys(actual), Object.keys(expected), `${where}: keys`);
    for (const key of Object.keys(expected)) {
      assertSameJson(actual[key], expected[key], `${where}.${key}`);
    }
    return;
  }
  assert.ok(sameNumber(actual, expected), `${where}: ${actual}, the command ${expected}`);
}

// Two outputs the same, byte for byte.
function assertSameText(actual, expected, what) {
  assert.equal(actual, expected, what);
}

before(async () => {
  assert.ok(fs.existsSync(path.join(webDir, 'quillden.wasm')), `no page in ${webDir}: scripts/web`);
  server = await serve();
  browser = await launch();
  page = await openPage(browser, server.origin);
  const probe = [...nativeArgs(TRACED), '--format', 'json'];
  partsSupported = runNative([...probe, '--parts', 'nearest']).status === 0;
  bomSupported = runNative([...nativeArgs(TRACED), '--format', 'bom']).status === 0;
  fs.mkdirSync(screenshots, { recursive: true });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

describe('designs of both supplies, as the command makes them', () => {
  for (const request of DESIGNS) {
    const name = Object.values(request).join(' ');
    test(name, async () => {
      const native = runNative([...nativeArgs(request), '--format', 'json']);
      assert.equal(native.status, 0, `the command refuses it: ${native.err}`);
      const page = await open(request);
      assert.equal(page.error, '');
      assert.ok(page.errorHidden);
      assertSameJson(JSON.parse(page.json), JSON.parse(native.out));
      // The command's notes (fLow below 60) beside their field.
      for (const line of messageText(native.err).split('\n').filter(Boolean)) {
        const [, option, note] = /^(--[a-z-]+): (.*)$/.exec(line);
        assert.equal(page.messages[FIELD_OF_OPTION[option]], note);
      }
    });
  }
});

describe('every entry check, with the command\'s message beside its field', () => {
  for (const supply of ['dual', 'single']) {
    for (const [name, changes] of CHECKS) {
      test(`${supply}: ${name}`, async () => {
        const request = { ...TRACED, supply, ...changes };
        const native = runNative([...nativeArgs(request), '--format', 'json']);
        const page = await open(request);
        assert.ok(native.err !== '', 'the command says something');
        const [, option, said] = /^(--[a-z-]+): (.*)$/.exec(messageText(native.err));
        const field = FIELD_OF_OPTION[option];
        assert.equal(page.messages[field], said);
        if (native.status === 0) {
          assertSameJson(JSON.parse(page.json), JSON.parse(native.out));
          assert.ok(page.errorHidden);
          assert.deepEqual(page.invalid, []);
        } else {
          assert.equal(native.status, 2);
          assert.equal(page.error, messageText(native.err));
          assert.equal(page.json, '');
          assert.deepEqual(page.invalid, [field]);
        }
      });
    }
  }

  test('a supply the command does not know, from the address', async () => {
    const request = { ...TRACED, supply: 'triple' };
    const native = runNative([...nativeArgs(request), '--format', 'json']);
    const page = await open(request);
    assert.equal(native.status, 2);
    assert.equal(page.error, messageText(native.err));
    assert.match(page.error, /^--supply: /);
    assert.deepEqual(page.invalid, ['supply']);
  });

  test('refused at the first load: no empty screen, until the first design draws one', async () => {
    const screenShown = () => page.evaluate(() => {
      const c = document.getElementById('schematic');
      const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      for (let i = 0; i < data.length; i += 4 * 97) {
        colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      }
      return { hidden: document.getElementById('schematic-screen').hidden, colours: colours.size };
    });
    await open({ ...TRACED, voutPkPk: '0.5' });
    assert.equal((await screenShown()).hidden, true);
    await typeOutput('10');
    const drawn = await screenShown();
    assert.equal(drawn.hidden, false);
    assert.ok(drawn.colours > 1, 'the screen is drawn');
  });
});

describe('the page as a person uses it', () => {
  test('every field has a label, and Tab reaches them in the form\'s order', async () => {
    await open(TRACED);
    const fields = await page.evaluate(() => [...document.querySelectorAll(
      '#request input, #request select, #request textarea')].filter((e) => !e.closest('[hidden]')).map((e) => ({
      id: e.id, label: [...e.labels].map((l) => l.textContent.trim()).join(' '),
    })));
    for (const field of fields) assert.notEqual(field.label, '', `${field.id} has no label`);
    const expected = ['supply', 'fLow', 'fHigh', 'vin', 'vout', 'vcc', 'load', 'tolerance',
      ...(partsSupported ? ['parts'] : []), 'caps', 'series', 'capSeries', 'stock', 'stock-file',
      'opamp', 'opampFile', 'monte-carlo'];
    assert.deepEqual(fields.map((f) => f.id), expected);
    await page.locator('body').click({ position: { x: 1, y: 1 } });
    const reached = [];
    for (let i = 0; i < 40 && reached.length < expected.length; i++) {
      await page.keyboard.press('Tab');
      const id = await page.evaluate(() => document.activeElement?.id);
      if (expected.includes(id) && !reached.includes(id)) reached.push(id);
    }
    assert.deepEqual(reached, expected);
  });

  test('a typed change designs again and rewrites the address', async () => {
    await open(TRACED);
    await typeOutput('8');
    let state = await shown();
    const typed = { ...TRACED, voutPkPk: '8' };
    const native = runNative([...nativeArgs(typed), '--format', 'json']);
    assertSameJson(JSON.parse(state.json), JSON.parse(native.out));
    assert.equal(JSON.parse(state.json).state.gain, 8);
    assert.equal(new URLSearchParams(state.address).get('voutPkPk'), '8');

    // The supply from the keyboard: the select's next choice.
    await page.focus('#supply');
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => new URLSearchParams(location.search).get('supply') === 'single');
    await settled(page);
    state = await shown();
    const single = { ...typed, supply: 'single' };
    assertSameJson(JSON.parse(state.json),
      JSON.parse(runNative([...nativeArgs(single), '--format', 'json']).out));
    assert.equal(new URLSearchParams(state.address).get('supply'), 'single');

    // The address opens the same design.
    const address = state.address;
    await loadShared(address);
    assert.equal((await shown()).json, state.json);
  });

  test('the short names of an address are read too', async () => {
    const page = await open({ supply: 'dual', fLow: '60', fHigh: '20000', vin: '1', vout: '10',
      vcc: '12', load: '10k', tolerance: '1' });
    assertSameJson(JSON.parse(page.json),
      JSON.parse(runNative([...nativeArgs(TRACED), '--format', 'json']).out));
    await pageOf().waitForFunction(() => new URLSearchParams(location.search).has('loadOhms'));
    assert.equal(new URLSearchParams((await shown()).address).get('loadOhms'), '10k');
  });

  test('the Monte Carlo on demand, from the keyboard', async () => {
    await open(TRACED);
    assert.equal(JSON.parse((await shown()).json).verification.monteCarlo, null);
    const envelopes = () => page.locator('#bode-plot path.envelope:not([d=""])').count();
    assert.equal(await envelopes(), 0);
    await page.focus('#monte-carlo');
    await page.keyboard.press('Space');
    await page.waitForFunction(() => new URLSearchParams(location.search).get('mc') === '1');
    await settled(page);
    const state = await shown();
    const native = runNative([...nativeArgs(TRACED, { monteCarlo: true }), '--format', 'json']);
    assertSameJson(JSON.parse(state.json), JSON.parse(native.out));
    assert.notEqual(JSON.parse(state.json).verification.monteCarlo, null);
    assert.equal(new URLSearchParams(state.address).get('mc'), '1');
    assert.equal(await envelopes(), 2);
  });

  // The page's parts table against the text report's, and its bill of materials against the
  // command's CSV, cell for cell.
  async function assertTablesAsCommand(request) {
    const cells = (selector) => page.locator(selector).evaluateAll((trs) =>
      trs.map((tr) => [...tr.children].map((cell) => cell.textContent.trim())));
    // The report's rows: name, ideal, standard and table, in columns of two blanks or more;
    // the page's ideal value the report's to four significant digits.
    const text = runNative(nativeArgs(request)).out.split('\n');
    const first = text.findIndex((line) => /^\s+Ideal\s+Standard\s+Table$/.test(line)) + 1;
    const report = [];
    for (let i = first; text[i] !== '' && !text[i].startsWith('*'); i += 1) {
      const [name, ideal, ...rest] = text[i].trim().split(/\s{2,}/);
      const [, number, unit] = /^([\d.]+) (.*)$/.exec(ideal);
      report.push([name, `${Number(Number(number).toPrecision(4))} ${unit}`, ...rest]);
    }
    assert.deepEqual(await cells('#parts-table tbody tr'), report, `${request.supply}: parts`);
    if (!bomSupported) return;
    // The CSV's fields: a quoted one holds commas (and no quotes of its own in a bill).
    const fields = (line) => {
      const out = [];
      for (let i = 0; ; i += 1) {
        const quoted = line[i] === '"';
        const end = quoted ? line.indexOf('"', i + 1) + 1 : line.indexOf(',', i);
        const stop = end <= 0 ? line.length : end;
        out.push(quoted ? line.slice(i + 1, stop - 1) : line.slice(i, stop));
        i = stop;
        if (i >= line.length) return out;
      }
    };
    const [header, ...lines] = runNative([...nativeArgs(request), '--format', 'bom']).out.trim()
      .split('\n').map(fields);
    // The command's columns by name, as a designer reads them: the panel's value, each figure with
    // its unit, the polarity in words.
    const unit = (figure, name) => (figure === '' ? '' : `${figure} ${name}`);
    const bom = [['Reference', 'Part', 'Value', 'Series', 'Tolerance', 'Rating', 'Polarity',
      'Notes'], ...lines.map((line) => {
      const r = Object.fromEntries(header.map((name, i) => [name, line[i]]));
      return [r.reference, r.part, r.shown, r.series, unit(r.tolerancePct, '%'),
        unit(r.ratingV, 'V') || unit(r.ratingW, 'W'),
        { true: 'polarized', false: 'non-polarized', '': '' }[r.polarized], r.notes];
    })];
    assert.deepEqual(await cells('#bom-table tr'), bom, `${request.supply}: bill of materials`);
  }

  test('the parts table is the text report\'s, the bill of materials the command\'s', async () => {
    for (const request of [TRACED, { ...TRACED, supply: 'single', caps: 'up' }]) {
      await open(request);
      await assertTablesAsCommand(request);
      // Typed changes: the figures rewritten in the tables as they stand, then other parts.
      const typed = { ...request, voutPkPk: '8' };
      await typeOutput('8');
      await assertTablesAsCommand(typed);
      const other = { ...typed, supply: request.supply === 'dual' ? 'single' : 'dual' };
      await page.selectOption('#supply', other.supply);
      await page.waitForFunction((supply) =>
        new URLSearchParams(location.search).get('supply') === supply, other.supply);
      await settled(page);
      await assertTablesAsCommand(other);
    }
  });

  test('the downloads are the command\'s outputs', async () => {
    await open({ ...TRACED, supply: 'single', caps: 'up' });
    const request = { ...TRACED, supply: 'single', caps: 'up' };
    const names = [];
    const downloaded = async (button) => {
      const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
      names.push(download.suggestedFilename());
      return fs.readFileSync(await download.path());
    };
    for (const [button, format] of [['#download-json', 'json'], ['#download-csv', 'csv'],
      ['#download-spice', 'spice'], ...(bomSupported ? [['#download-bom', 'bom']] : [])]) {
      const native = runNative([...nativeArgs(request), '--format', format]);
      assert.equal(native.status, 0);
      const text = (await downloaded(button)).toString('utf8');
      if (format === 'json') {
        assert.equal(text, (await shown()).json);
        assertSameJson(JSON.parse(text), JSON.parse(native.out));
      } else {
        assertSameText(text, native.out, format);
      }
    }
    assert.equal(await page.locator('#download-bom').isVisible(), bomSupported);
    const svg = (await downloaded('#download-plot')).toString('utf8');
    assert.match(svg, /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg"/);
    assert.equal(svg, await page.evaluate(() => window.quilldenPage.plot.svg()));
    const png = path.join(os.tmpdir(), `quillden-page-${process.pid}.png`);
    fs.writeFileSync(png, await downloaded('#download-schematic'));
    const nativePng = path.join(os.tmpdir(), `quillden-native-${process.pid}.png`);
    assert.equal(runNative([...nativeArgs(request), '--png', nativePng]).status, 0);
    assert.ok(pngPixels(png).equals(pngPixels(nativePng)), 'the schematic as the PNG shows it');
    // Named from the design: single supply, gain 10, 60 Hz to 20 kHz.
    const stem = 'quillden-single-g10-60Hz-20kHz';
    assert.deepEqual(names, [`${stem}.json`, `${stem}.csv`, `${stem}.cir`,
      ...(bomSupported ? [`${stem}-bom.csv`] : []), `${stem}-plot.svg`, `${stem}-schematic.png`]);
    fs.rmSync(png);
    fs.rmSync(nativePng);
  });

  test('the schematic is the result screen the command draws, pixel for pixel', async () => {
    for (const request of [TRACED, { ...DESIGNS[3] }, { ...DESIGNS[9] }]) {
      await open(request);
      const canvas = Buffer.from(await page.evaluate(() => {
        const c = document.getElementById('schematic');
        const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let text = '';
        for (let i = 0; i < data.length; i += 8192) {
          text += String.fromCharCode(...data.subarray(i, i + 8192));
        }
        return btoa(text);
      }), 'base64');
      const file = path.join(os.tmpdir(), `quillden-native-${process.pid}.png`);
      assert.equal(runNative([...nativeArgs(request), '--png', file]).status, 0);
      const expected = pngPixels(file);
      fs.rmSync(file);
      assert.equal(canvas.length, 640 * 480 * 4);
      assert.ok(canvas.equals(expected), `${request.supply}: the canvas differs from --png`);
    }
  });

  test('the plot marks fLow, fHigh and the -3 dB edges the report gives', async () => {
    for (const request of [TRACED, DESIGNS[5], DESIGNS[8]]) {
      await open(request);
      const report = runNative([...nativeArgs(request), '--format', 'text']).out;
      const [, lower, upper] = /-3 dB band\s+(.+?) to (.+)$/m.exec(report);
      const texts = await page.evaluate(() =>
        [...document.querySelectorAll('#bode-plot text')].map((t) => t.textContent));
      for (const expected of [lower, upper]) {
        assert.ok(texts.includes(expected), `the plot has no "${expected}"`);
      }
      assert.ok(texts.some((t) => t.startsWith('fLow ')) && texts.some((t) => t.startsWith('fHigh ')));
      // Each decade's label stands at its decade: the fLow and fHigh markers lie where the
      // labels' scale puts the request's frequencies.
      const axis = await page.evaluate(() => ({
        labels: [...document.querySelectorAll('#bode-plot text')].map((t) =>
          [t.textContent, Number(t.getAttribute('x'))]),
        markers: ['f-low', 'f-high'].map((name) => Number(/^M(-?[\d.]+)/.exec(
          document.querySelector(`#bode-plot path.marker.${name}`).getAttribute('d'))[1])),
        state: JSON.parse(document.getElementById('design-json').textContent).state,
      }));
      const scale = { Hz: 1, kHz: 1e3, MHz: 1e6 };
      const decades = axis.labels.flatMap(([text, x]) => {
        const match = /^(\d+) (Hz|kHz|MHz)$/.exec(text);
        const log = match && Math.log10(Number(match[1]) * scale[match[2]]);
        return match && Number.isInteger(log) ? [[log, x]] : [];
      });
      assert.ok(decades.length >= 2, `decade labels: ${JSON.stringify(decades)}`);
      const [[logA, xA], [logB, xB]] = [decades[0], decades[decades.length - 1]];
      [axis.state.fLow, axis.state.fHigh].forEach((hz, i) => {
        const x = xA + (Math.log10(hz) - logA) / (logB - logA) * (xB - xA);
        assert.ok(Math.abs(axis.markers[i] - x) < 1.5, `${hz} Hz at ${axis.markers[i]}, not ${x}`);
      });
      // The value axes' ticks as --plot writes them: a typeset minus, degrees on the phase's.
      assert.ok(texts.some((t) => /^\u2212\d+$/.test(t)) && texts.includes('0\u00b0'));
      assert.ok(!texts.some((t) => /^-\d/.test(t)), 'no hyphen for a minus');
      const curves = await page.evaluate(() => ['standard', 'ideal'].map((c) =>
        [...document.querySelectorAll(`#bode-plot path.${c}`)].map((p) =>
          p.getAttribute('d').match(/-?[\d.]+/g).length / 2)));
      for (const counts of curves) {
        assert.equal(counts.length, 2, 'gain and phase');
        assert.ok(counts[0] > 100 && counts[0] === counts[1], `points ${counts}`);
      }
      // The corners' envelope as --plot draws it: its low and high line, each point for point.
      const corners = await page.evaluate(() => [...document.querySelectorAll(
        '#bode-plot path.corners')].map((p) => p.getAttribute('d').match(/-?[\d.]+/g).length / 2));
      assert.deepEqual(corners, curves[0].map((count) => 2 * count));
      assert.equal(await page.locator('#bode-plot .marker').count(), 2);
    }
  });

  test('the plot\'s words are the core\'s table, which --plot writes', async () => {
    for (const monteCarlo of [false, true]) {
      await loadShared(query({ ...TRACED, ...(monteCarlo ? { mc: '1' } : {}) }));
      const { table, shown, full } = await page.evaluate(() => {
        const p = window.quilldenPage;
        const request = p.readForm();
        // The table the binding gives for the request's plot, the one the plot module draws by.
        p.command.run([...p.arguments(request, { monteCarlo: request.monteCarlo }),
          '--format', 'json', '--plot', 'plot.svg'], p.files(request));
        const words = (svg) => ({
          legend: [...svg.querySelectorAll('.legend text')].map((t) => t.textContent),
          frame: [...svg.querySelectorAll('.frame text')].map((t) => t.textContent),
        });
        return {
          table: p.command.plotLayout().words(),
          shown: words(document.querySelector('#bode-plot svg')),
          full: words(new DOMParser().parseFromString(p.plot.svg(), 'image/svg+xml')),
        };
      });
      const legend = table.legend.map(([text]) => text);
      assert.equal(legend.length, monteCarlo ? 6 : 5, legend.join(' | '));
      assert.equal(legend.some((text) => text.startsWith('Monte Carlo ')), monteCarlo);
      for (const svg of [shown, full]) {
        assert.deepEqual(svg.legend, legend);
        for (const word of [table.gain, table.phase, table.frequency]) {
          assert.equal(svg.frame.filter((text) => text === word).length, 1, word);
        }
      }
    }
  });

  test('the plot\'s legend takes its first clear place, as --plot places it', async () => {
    // The single-supply 5 kHz to 500 kHz design's curves cross the middle of the panel's bottom,
    // where a legend goes first: it goes aside and higher.
    const moved = { supply: 'single', fLow: '5k', fHigh: '500k', vinPkPk: '1m', voutPkPk: '4',
      vcc: '8', loadOhms: '100k', tolerancePct: '1' };
    const places = [];
    for (const request of [TRACED, DESIGNS[5], DESIGNS[8], moved]) {
      await open(request);
      const { legend, points } = await page.evaluate(() => {
        const doc = new DOMParser().parseFromString(window.quilldenPage.plot.svg(),
          'image/svg+xml');
        const r = doc.querySelector('.legend rect');
        // The magnitude's standard curve: its first point, then each relative to the one before,
        // in tenths.
        const numbers = doc.querySelector('path.standard').getAttribute('d')
          .match(/-?\d+/g).map(Number);
        const points = [];
        let x = 0;
        let y = 0;
        for (let i = 0; i < numbers.length; i += 2) {
          x = i === 0 ? numbers[0] : x + numbers[i];
          y = i === 0 ? numbers[1] : y + numbers[i + 1];
          points.push([x / 10, y / 10]);
        }
        return { legend: ['x', 'y', 'width', 'height'].map((a) => Number(r.getAttribute(a))),
          points };
      });
      const [lx, ly, lw, lh] = legend;
      const hidden = points.filter(([x, y]) => x > lx && x < lx + lw && y > ly && y < ly + lh);
      assert.deepEqual(hidden, [], 'the legend hides none of the curve');
      places.push(lx + lw / 2);
    }
    // The panel's middle is at 78 + (960 - 78 - 28) / 2 = 505.
    assert.deepEqual(places.slice(0, 3).map(Math.round), [505, 505, 505]);
    assert.notEqual(Math.round(places[3]), 505);
  });

  test('nothing is fetched but the page\'s own files, and no script fails', () => {
    assert.deepEqual([...retired.foreign, ...page.foreign], []);
    assert.deepEqual([...retired.errors, ...page.errors], []);
  });

  test('screenshots at a phone\'s width and a desktop\'s', async () => {
    for (const [name, viewport] of [['phone', { width: 390, height: 844 }],
      ['desktop', { width: 1440, height: 900 }]]) {
      const shot = await openPage(browser, server.origin, viewport);
      await load(shot, server.origin, query({ ...TRACED, supply: name === 'phone' ? 'single' : 'dual' }));
      const file = path.join(screenshots, `web-${name}.png`);
      await shot.screenshot({ path: file, fullPage: true });
      // A screen of it as docs/ shows it: a desktop's first, a phone's from the results on.
      if (name === 'phone') await shot.evaluate(() => document.getElementById('results').scrollIntoView());
      await shot.screenshot({ path: path.join(screenshots, `web-${name}-screen.png`) });
      // Nothing wider than the window: the page scrolls only downwards.
      const width = await shot.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(width <= viewport.width, `${name}: ${width} px wide`);
      console.log(`web_screenshot_${name}: ${path.relative(sourceDir, file)}`);
      await shot.context().close();
    }
  });
});

// A drawer of parts (E6 resistors of 1 %, E6 capacitors of 10 % and 20 %), a designer's op-amp
// row (the OPA320's figures under a name of its own) and a request the OPA320 takes.
const STOCK = ['kind,value,tolerancePct',
  ...['10', '15', '22', '33', '47', '68'].flatMap((m) => ['', 'k', '0k'].map((p) => `R,${m}${p},1`)),
  ...['100n', '220n', '470n', '1u', '2u2', '4u7', '10u'].map((v, i) => `C,${v},${i < 3 ? 10 : 20}`),
].join('\n') + '\n';
const SINGLE_5V = { ...TRACED, supply: 'single', voutPkPk: '4', vcc: '5' };

function opampRow(name, like) {
  const lines = runNative(['--opamp', 'list']).out.split('\n');
  const row = lines.find((line) => line.startsWith(`${like},`));
  return `${lines[0]}\n${name}${row.slice(like.length)}\n`;
}

// The page with a request from the address and the texts of `files` pasted into their fields.
async function openWith(request, texts = {}) {
  await loadShared(query(request));
  for (const [id, text] of Object.entries(texts)) {
    await page.fill(`#${id}`, text);
    await page.waitForFunction(() => window.quilldenPage.settled);
  }
  await settled(page);
  return shown();
}

describe('the parts and the op-amp chosen', () => {
  // The native arguments for a request and the texts pasted into the page, and those files.
  const withFiles = (request, texts) => {
    const args = nativeArgs(request);
    const files = {};
    for (const [id, text] of Object.entries(texts)) {
      const [option, file] = id === 'stock' ? ['--stock', 'stock.csv'] :
        ['--opamp-file', 'my-opamps.csv'];
      args.push(option, file);
      files[file] = text;
    }
    return { args, files };
  };
  const CASES = [
    ['a series of each kind', { ...TRACED, series: 'E24', capSeries: 'E6' }, {}],
    ['E192 resistors, the meet rule', { ...TRACED, series: 'E192', parts: 'meet' }, {}],
    ['the OPA320', { ...SINGLE_5V, opamp: 'OPA320' }, {}],
    ['a stock list', { ...TRACED }, { stock: STOCK }],
    ['a stock list and a capacitor series', { ...TRACED, supply: 'single', capSeries: 'E24' },
      { stock: STOCK.split('\n').filter((l) => !l.startsWith('C,')).join('\n') }],
    ['a designer\'s op-amp', { ...SINGLE_5V, opamp: 'MYAMP' },
      { opampFile: opampRow('MYAMP', 'OPA320') }],
  ];
  for (const [name, request, texts] of CASES) {
    test(`${name}: the JSON, the report, the BOM and the plot the command's`, async () => {
      const { args, files } = withFiles(request, texts);
      const native = (format) => runNative([...args, '--format', format], files);
      const json = native('json');
      assert.equal(json.status, 0, json.err);
      const state = await openWith(request, texts);
      assert.equal(state.error, '');
      assertSameJson(JSON.parse(state.json), JSON.parse(json.out));
      assert.equal(await page.textContent('#design-report'), native('text').out);
      const [download] = await Promise.all([page.waitForEvent('download'),
        page.click('#download-bom')]);
      assertSameText(fs.readFileSync(await download.path(), 'utf8'), native('bom').out, 'BOM');
      const plot = await page.evaluate(() =>
        [...document.querySelectorAll('#bode-plot text')].map((t) => t.textContent).join(' '));
      const opamp = JSON.parse(json.out).verification.model.opamp;
      assert.ok(plot.includes(opamp), `the plot names ${opamp}`);
      assert.equal(await page.textContent('#design-opamp'), opamp);
      // The choices stand in the address; the texts never do.
      await page.waitForFunction(() => new URLSearchParams(location.search).has('opamp'));
      const address = new URLSearchParams(await page.evaluate(() => location.search));
      const named = new Set(REQUEST_OPTIONS.map(([n]) => n));
      for (const key of address.keys()) assert.ok(named.has(key), `${key} in the address`);
      for (const key of ['series', 'capSeries', 'opamp']) {
        assert.equal(address.get(key), request[key] ?? (key === 'opamp' ? 'NE531N' : null), key);
      }
      for (const text of Object.values(texts)) {
        assert.ok(![...address.values()].some((v) => v.includes(text.split('\n')[1])));
      }
    });
  }

  test('a stock list opened from a file is the list pasted', async () => {
    await open(TRACED);
    const file = path.join(os.tmpdir(), `quillden-stock-${process.pid}.csv`);
    fs.writeFileSync(file, STOCK);
    await page.setInputFiles('#stock-file', file);
    await page.waitForFunction((text) => document.getElementById('stock').value === text, STOCK);
    await settled(page);
    const native = runNative([...nativeArgs(TRACED), '--stock', 'stock.csv', '--format', 'json'],
      { 'stock.csv': STOCK });
    assertSameJson(JSON.parse((await shown()).json), JSON.parse(native.out));
    fs.rmSync(file);
  });

  test('refusals of a stock list, op-amp rows and an op-amp name, as the command\'s', async () => {
    const cases = [
      [TRACED, { stock: 'kind,value,tolerancePct\nR,4k7,1\nR,zz,1\n' }, 'stock'],
      [{ ...TRACED, series: 'E24' }, { stock: STOCK }, 'stock'],
      [{ ...SINGLE_5V, opamp: 'MYAMP' }, { opampFile: 'MYAMP,1\n' }, 'opampFile'],
      // A name the library does not hold, from the address: refused with the library's names.
      [{ ...TRACED, opamp: 'NOSUCH' }, {}, 'opamp'],
    ];
    for (const [request, texts, field] of cases) {
      const { args, files } = withFiles(request, texts);
      const native = runNative([...args, '--format', 'json'], files);
      assert.equal(native.status, 2);
      const state = await openWith(request, texts);
      assert.equal(state.error, messageText(native.err));
      assert.equal(state.json, '');
      assert.deepEqual(state.invalid, [field]);
    }
    assert.match((await shown()).error, /^--opamp: 'NOSUCH' is no op-amp of the library \(NE531N/);
  });

  test('the choices go to the address and come back from it', async () => {
    await open(SINGLE_5V);
    await page.selectOption('#series', 'E48');
    await page.selectOption('#capSeries', 'E3');
    await page.selectOption('#opamp', 'OPA320');
    await page.waitForFunction(() =>
      new URLSearchParams(location.search).get('opamp') === 'OPA320');
    await settled(page);
    const state = await shown();
    const request = { ...SINGLE_5V, series: 'E48', capSeries: 'E3', opamp: 'OPA320' };
    assertSameJson(JSON.parse(state.json),
      JSON.parse(runNative([...nativeArgs(request), '--format', 'json']).out));
    const address = new URLSearchParams(state.address);
    assert.deepEqual(['series', 'capSeries', 'opamp'].map((k) => address.get(k)),
      ['E48', 'E3', 'OPA320']);
    await loadShared(state.address);
    assert.equal((await shown()).json, state.json);
    assert.deepEqual(await Promise.all(['#series', '#capSeries', '#opamp'].map((s) =>
      page.inputValue(s))), ['E48', 'E3', 'OPA320']);
    // The op-amps offered are the command's list.
    const names = runNative(['--opamp', 'list']).out.split('\n').slice(1)
      .filter((l) => l && !l.startsWith('#')).map((l) => l.split(',')[0]);
    assert.deepEqual(await page.evaluate(() =>
      [...document.getElementById('opamp').options].map((o) => o.value)), names);
  });
});

describe('the address', () => {
  test('names it does not carry take the form\'s defaults; unknown names are ignored', async () => {
    for (const address of ['?voutPkPk=20', '?voutPkPk=20&colour=red&fLow2=1']) {
      await loadShared(address);
      const state = await shown();
      assert.equal(state.error, '');
      const native = runNative([...nativeArgs({ ...TRACED, voutPkPk: '20' }), '--format', 'json']);
      assertSameJson(JSON.parse(state.json), JSON.parse(native.out));
      assert.equal(await page.inputValue('#vcc'), '12');
    }
  });

  test('a value is read whole: a NUL in it is refused, not cut off', async () => {
    for (const value of ['10k%00zz', '10k%00', '%0010k']) {
      const state = await open({ ...TRACED, loadOhms: decodeURIComponent(value) });
      // Named as it came, the NUL shown (no control character in the page).
      const shown = decodeURIComponent(value).replace('\0', '\\x00');
      assert.ok(state.error.startsWith(`--load: '${shown}' is not a value`), state.error);
      assert.equal(state.json, '');
      assert.deepEqual(state.invalid, ['load']);
    }
  });

  test('a request longer than an address keeps stays in the form, and the page says so', async () => {
    await open(TRACED);
    const long = '1'.repeat(2100);
    await page.fill('#load', long);
    await page.waitForFunction(() => !document.getElementById('address-note').hidden);
    await page.waitForTimeout(300);
    assert.equal(await page.inputValue('#load'), long);
    const state = await page.evaluate(() => ({ href: location.href,
      note: document.getElementById('address-note').textContent }));
    assert.ok(state.href.length <= 2000, `${state.href.length} characters`);
    assert.equal(new URL(state.href).searchParams.get('loadOhms'), '10k');
    assert.match(state.note, /2,000/);
    await page.fill('#load', '4k7');
    await page.waitForFunction(() => new URLSearchParams(location.search).get('loadOhms') === '4k7');
    assert.ok(await page.locator('#address-note').isHidden());
  });

  test('opened with an address longer than one keeps, the form takes it and the address not', async () => {
    const long = '1'.repeat(2100);
    const state = await open({ ...TRACED, loadOhms: long });
    assert.equal(await page.inputValue('#load'), long);
    assert.ok(state.error, 'the load is designed as typed, and refused');
    const address = await page.evaluate(() => ({ href: location.href, search: location.search,
      note: document.getElementById('address-note').textContent,
      hidden: document.getElementById('address-note').hidden }));
    assert.ok(address.href.length <= 2000, `${address.href.length} characters`);
    assert.equal(address.search, '');
    assert.ok(!address.hidden);
    assert.match(address.note, /2,000\): the address holds none of it/);
  });
});

describe('never blocked', () => {
  test('a change designs once', async () => {
    await open(TRACED);
    const designs = () => page.evaluate(() => window.quilldenPage.timings.designs);
    // The Monte Carlo box on and off again: a box has both an input and a change event.
    for (const [selector, key] of [['#supply', 'ArrowDown'], ['#caps', 'ArrowDown'],
      ['#vout', '5'], ['#monte-carlo', 'Space'], ['#monte-carlo', 'Space']]) {
      const before = await designs();
      await page.focus(selector);
      await page.keyboard.press(key);
      await page.locator('body').click({ position: { x: 1, y: 1 } }); // a field's change event
      await settled(page);
      await page.waitForTimeout(100);
      assert.equal(await designs(), before + 1, selector);
    }
  });

  test('with the Monte Carlo on, the figures come at once and a stale Monte Carlo is dropped',
    async () => {
      await open(TRACED);
      await page.focus('#monte-carlo');
      await page.keyboard.press('Space');
      // The figures of the request, its Monte Carlo still to come.
      let state = await shown();
      assert.equal(JSON.parse(state.json).verification.monteCarlo, null);
      assert.equal(await page.evaluate(() => window.quilldenPage.settled), false);
      // A new request before the Monte Carlo is done: only the new one's Monte Carlo shows.
      await page.focus('#vout');
      await page.keyboard.press('Control+A');
      await page.keyboard.type('8');
      await settled(page);
      state = await shown();
      assert.equal(state.timings.monteCarlos, 1);
      const native = runNative([...nativeArgs({ ...TRACED, voutPkPk: '8' }, { monteCarlo: true }),
        '--format', 'json']);
      assertSameJson(JSON.parse(state.json), JSON.parse(native.out));
      const report = runNative([...nativeArgs({ ...TRACED, voutPkPk: '8' }, { monteCarlo: true })]);
      assert.equal(await page.textContent('#design-report'), report.out);
      assert.match(await page.textContent('#summary'), /Yield/);
    });

  test('a change during a Monte Carlo goes to a worker loaded before: the new one\'s Monte Carlo',
    async () => {
      await loadShared(query({ ...TRACED, mc: '1' }));
      await page.waitForFunction(() => window.quilldenPage.spare?.ready);
      // Whether a change came while a Monte Carlo ran, and whether the worker that takes the
      // next one had its WebAssembly loaded by then.
      await page.evaluate(() => {
        const p = window.quilldenPage;
        const update = p.update.bind(p);
        window.changes = [];
        p.update = (since) => {
          const running = Boolean(p.monteCarlo?.busy);
          update(since);
          window.changes.push({ running, ready: p.monteCarlo?.ready });
        };
      });
      const before = (await shown()).timings.monteCarlos;
      await page.focus('#vout');
      await page.keyboard.press('Control+A');
      await page.keyboard.type('8');
      await page.waitForFunction(() => window.quilldenPage.monteCarlo?.busy);
      await page.keyboard.press('Control+A');
      await page.keyboard.type('9');
      await settled(page);
      const changes = await page.evaluate(() => window.changes);
      assert.deepEqual(changes, [{ running: false, ready: true }, { running: true, ready: true }]);
      const state = await shown();
      assert.equal(state.timings.monteCarlos, before + 1, 'the Monte Carlo of 8 dropped');
      const args = nativeArgs({ ...TRACED, voutPkPk: '9' }, { monteCarlo: true });
      const native = runNative([...args, '--format', 'json']);
      assertSameJson(JSON.parse(state.json), JSON.parse(native.out));
      assert.equal(await page.textContent('#design-report'), runNative(args).out);
    });
});

// Two frames drawn: what the page measures after a layout (its resize observers) is done.
function frames(tab) {
  return tab.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Every text the results show, with the size it is drawn at in CSS pixels: an SVG's texts scaled
// as the SVG is.
function textSizes(tab) {
  return tab.evaluate(() => {
    const sizes = [];
    const walker = document.createTreeWalker(document.getElementById('results'),
      NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const element = node.parentElement;
      if (node.textContent.trim() === '' || element.closest('[hidden], details:not([open])')) {
        continue;
      }
      if (element.getClientRects().length === 0) continue;
      let size = parseFloat(getComputedStyle(element).fontSize);
      const svg = element.closest('svg');
      if (svg) size *= svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
      sizes.push({ text: node.textContent.slice(0, 30), size });
    }
    return sizes;
  });
}

describe('every screen', () => {
  for (const [name, viewport] of [['phone', { width: 390, height: 844 }],
    ['tablet', { width: 768, height: 1024 }]]) {
    test(`at a ${name}'s width nothing is wider than the screen and every text is readable`,
      async () => {
        const tab = await openPage(browser, server.origin, viewport);
        await load(tab, server.origin, query({ ...TRACED, supply: 'single' }));
        assert.equal(await tab.evaluate(() => document.documentElement.scrollWidth),
          viewport.width);
        const small = (await textSizes(tab)).filter((t) => t.size < 10);
        assert.deepEqual(small, []);
        await frames(tab);
        const layout = await tab.evaluate(() => {
          const svg = document.querySelector('#bode-plot svg');
          const bom = document.getElementById('bom-table').parentElement;
          const canvas = document.getElementById('schematic');
          const parts = document.getElementById('parts-table');
          return {
            plotScale: svg.getBoundingClientRect().width / svg.viewBox.baseVal.width,
            screenWidth: canvas.getBoundingClientRect().width,
            screenBox: canvas.closest('.screen').clientWidth,
            note: !document.getElementById('schematic-scroll-note').hidden,
            partsFit: parts.scrollWidth <= parts.parentElement.clientWidth,
            bomWider: bom.scrollWidth > bom.clientWidth,
            bomNote: !document.getElementById('bom-scroll-note').hidden,
            shownRows: canvas.parentElement.getBoundingClientRect().height /
              canvas.getBoundingClientRect().height * 30,
            // The plot's labels (each on its patch) and the -3 dB edges' dots.
            patches: [...svg.querySelectorAll('rect')]
              .filter((r) => r.getAttribute('fill') === 'rgba(255,255,255,0.9)')
              .map((r) => ({ text: r.nextElementSibling?.textContent,
                ...Object.fromEntries(['x', 'y', 'width', 'height']
                  .map((a) => [a, Number(r.getAttribute(a))])) })),
            dots: [...svg.querySelectorAll('circle.edge')].map((c) =>
              ({ x: Number(c.getAttribute('cx')), y: Number(c.getAttribute('cy')),
                r: Number(c.getAttribute('r')) })),
          };
        });
        // No label over another, nor over an edge's dot.
        const { patches, dots } = layout;
        assert.ok(patches.length >= 5, `${patches.length} labels`);
        for (const [i, a] of patches.entries()) {
          for (const b of patches.slice(i + 1)) {
            assert.ok(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
              b.y + b.height <= a.y, `"${a.text}" over "${b.text}"`);
          }
          for (const d of dots) {
            const nearX = Math.min(Math.max(d.x, a.x), a.x + a.width);
            const nearY = Math.min(Math.max(d.y, a.y), a.y + a.height);
            assert.ok(Math.hypot(d.x - nearX, d.y - nearY) >= d.r, `"${a.text}" over an edge`);
          }
        }
        // The plot laid out for its width, not shrunk; the schematic at its own size at least,
        // scrolling sideways where the screen is narrower, with a note that says so.
        assert.ok(layout.plotScale > 0.99, `plot at ${layout.plotScale}`);
        assert.ok(layout.screenWidth >= 640);
        assert.equal(layout.note, layout.screenBox < 640);
        assert.ok(layout.partsFit, 'the parts table fits its card');
        // The bill of materials wider than a phone, scrolling sideways with a note that says so.
        assert.equal(layout.bomNote, layout.bomWider, 'the bill of materials\' note');
        if (name === 'phone') assert.ok(layout.bomWider);
        // The screen's 30 text rows but the last, its menu prompt.
        assert.equal(layout.shownRows, 29);
        await tab.context().close();
      });
  }

  test('a window made narrower lays the plot out anew for its width', async () => {
    const tab = await openPage(browser, server.origin, { width: 1366, height: 768 });
    await load(tab, server.origin, query(TRACED));
    const scale = () => tab.evaluate(() => {
      const svg = document.querySelector('#bode-plot svg');
      return svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    });
    assert.ok(Math.abs(await scale() - 1) < 0.01);
    await tab.setViewportSize({ width: 390, height: 844 });
    await frames(tab);
    await settled(tab);
    await frames(tab);
    assert.ok(Math.abs(await scale() - 1) < 0.01, `plot at ${await scale()} of its size`);
    await tab.context().close();
  });

  test('at a phone\'s width the Monte Carlo\'s legend stays within the plot', async () => {
    const tab = await openPage(browser, server.origin, { width: 390, height: 844 });
    await load(tab, server.origin, query({ ...TRACED, mc: '1' }));
    await frames(tab);
    const { width, boxes } = await tab.evaluate(() => {
      const svg = document.querySelector('#bode-plot svg');
      return { width: svg.viewBox.baseVal.width,
        boxes: [...svg.querySelectorAll('.legend rect, .legend text')].map((e) => {
          const b = e.getBBox();
          return { text: e.textContent, left: b.x, right: b.x + b.width };
        }) };
    });
    assert.ok(boxes.some((b) => b.text.startsWith('Monte Carlo')), 'the envelope\'s entry');
    const outside = boxes.filter((b) => b.left < 0 || b.right > width);
    assert.deepEqual(outside, [], `within 0 to ${width}`);
    await tab.context().close();
  });

  test('at 1366 x 768 every control is in view when focused', async () => {
    const tab = await openPage(browser, server.origin, { width: 1366, height: 768 });
    await load(tab, server.origin, query(TRACED));
    await tab.locator('body').click({ position: { x: 1, y: 1 } });
    const seen = new Set();
    for (let i = 0; i < 30; i++) {
      await tab.keyboard.press('Tab');
      const focused = await tab.evaluate(() => {
        const e = document.activeElement;
        const r = e.getBoundingClientRect();
        return { id: e.id, top: r.top, bottom: r.bottom, inForm: Boolean(e.closest('#request')) };
      });
      if (!focused.inForm) continue;
      seen.add(focused.id);
      assert.ok(focused.top >= 0 && focused.bottom <= 768, `${focused.id}: ${focused.top} to ${focused.bottom}`);
    }
    assert.ok(seen.has('caps') && seen.has('monte-carlo'), [...seen].join(' '));
    // The bill of materials fits a laptop's width: no note about scrolling it.
    await frames(tab);
    assert.deepEqual(await tab.evaluate(() => {
      const bom = document.getElementById('bom-table').parentElement;
      return [bom.scrollWidth <= bom.clientWidth,
        document.getElementById('bom-scroll-note').hidden];
    }), [true, true]);
    await tab.context().close();
  });

  test('dark by the system\'s scheme', async () => {
    const luminance = (colour) => {
      const [r, g, b] = colour.match(/\d+/g).map(Number);
      return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
    };
    for (const colorScheme of ['light', 'dark']) {
      const context = await browser.newContext({ colorScheme, viewport: { width: 1440, height: 900 } });
      const tab = await context.newPage();
      await load(tab, server.origin, query(TRACED));
      const [ground, ink, field] = await tab.evaluate(() => [document.documentElement, document.querySelector('#summary dd'),
        document.getElementById('vcc')].map((e) => getComputedStyle(e)).map((style, i) =>
        (i === 1 ? style.color : style.backgroundColor)));
      const dark = colorScheme === 'dark';
      assert.equal(luminance(ground) < 0.3, dark, `${colorScheme}: ground ${ground}`);
      assert.equal(luminance(ink) > 0.7, dark, `${colorScheme}: ink ${ink}`);
      assert.equal(luminance(field) < 0.3, dark, `${colorScheme}: field ${field}`);
      if (dark) await tab.screenshot({ path: path.join(screenshots, 'web-dark.png'), fullPage: true });
      await context.close();
    }
  });

  test('a refused field is drawn in the refusal\'s colour, in either scheme', async () => {
    for (const colorScheme of ['light', 'dark']) {
      const context = await browser.newContext({ colorScheme,
        viewport: { width: 1440, height: 900 } });
      const tab = await context.newPage();
      // A supply below its minimum: the supply voltage refused, the load accepted.
      await load(tab, server.origin, query({ ...TRACED, vcc: '4' }));
      const look = await tab.evaluate(() => {
        const style = (id) => getComputedStyle(document.getElementById(id));
        return {
          refused: [style('vcc').borderTopColor, style('vcc').backgroundColor],
          accepted: [style('load').borderTopColor, style('load').backgroundColor],
          // The message beside it, in the refusal's colour.
          message: style('vcc-message').color,
          invalid: document.getElementById('vcc').getAttribute('aria-invalid'),
        };
      });
      assert.equal(look.invalid, 'true');
      assert.equal(look.refused[0], look.message, `${colorScheme}: the refused field's border`);
      assert.notEqual(look.refused[0], look.accepted[0], colorScheme);
      assert.notEqual(look.refused[1], look.accepted[1], colorScheme);
      await context.close();
    }
  });
});

describe('from a file', () => {
  test('the served page says to serve it; the page in one file works', async () => {
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
    const tab = await context.newPage();
    const errors = [];
    tab.on('pageerror', (error) => errors.push(String(error)));
    await tab.goto(`file://${webDir}/index.html`);
    await tab.waitForFunction(() => /serve/.test(document.getElementById('page-status').textContent));
    assert.match(await tab.textContent('#page-status'), /quillden\.html/);
    await tab.goto(`file://${webDir}/quillden.html?voutPkPk=20`);
    await settled(tab);
    const json = await tab.textContent('#design-json');
    const native = runNative([...nativeArgs({ ...TRACED, voutPkPk: '20' }), '--format', 'json']);
    assertSameJson(JSON.parse(json), JSON.parse(native.out));
    assert.ok(await tab.locator('#bode-plot path.standard').count() === 2);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('sizes and times', () => {
  test('every number of the JSON the same as the command\'s', () => {
    console.log(`web_json_numbers_exact: ${figures.exact}`);
    assert.ok(figures.exact > 1000);
  });

  test('the script and the WebAssembly, compressed', () => {
    const sizes = pageSizes();
    printPageSizes(sizes);
    // The budget of the script and the WebAssembly together: 1 MiB compressed (bench/run).
    assert.ok(sizes.wasmAndScript <= 1024 * 1024,
      `${sizes.wasmAndScript} bytes compressed, over 1 MiB`);
  });

  test('the first design after a load, and a design at each keystroke', async () => {
    await open(TRACED);
    await page.focus('#load');
    await page.keyboard.press('End');
    const times = [];
    const before = await page.evaluate(() => window.quilldenPage.timings.designs);
    for (let i = 0; i < 60; i++) {
      await page.keyboard.press(i % 2 === 0 ? '1' : 'Backspace');
      await page.waitForFunction((n) => window.quilldenPage.timings.designs >= n, before + i + 1);
      const state = await shown();
      assert.equal(state.error, '', 'every keystroke a design');
      times.push(state.timings.lastDesignMs);
    }
    const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    const sorted = [...times].sort((a, b) => a - b);
    console.log(`web_first_design_ms: ${median(firstDesignTimes).toFixed(1)}`);
    console.log(`web_first_design_max_ms: ${Math.max(...firstDesignTimes).toFixed(1)}`);
    console.log(`web_keystroke_design_ms: ${median(times).toFixed(2)}`);
    console.log(`web_keystroke_design_p90_ms: ${sorted[Math.floor(sorted.length * 0.9)].toFixed(2)}`);
  });
});
