// The designer's page. Every answer comes from the design command itself, compiled to
// WebAssembly (quillden.js): the form's texts become its arguments, as they would be typed after
// `quillden design`, and what it prints is shown as it stands. The page adds no rule of its own.
import { BodePlotView } from './bode_plot.js';

// The entries, in the form's order: the element, the command's option, the name in the address
// (the batch's column) and other names an address may use.
const ENTRIES = [
  { id: 'fLow', option: '--f-low', param: 'fLow', aliases: [] },
  { id: 'fHigh', option: '--f-high', param: 'fHigh', aliases: [] },
  { id: 'vin', option: '--vin', param: 'vinPkPk', aliases: ['vin'] },
  { id: 'vout', option: '--vout', param: 'voutPkPk', aliases: ['vout'] },
  { id: 'vcc', option: '--vcc', param: 'vcc', aliases: [] },
  { id: 'load', option: '--load', param: 'loadOhms', aliases: ['load'] },
  { id: 'tolerance', option: '--tolerance', param: 'tolerancePct', aliases: ['tolerance'] },
];
const CHOICES = [
  { id: 'supply', option: '--supply', param: 'supply', aliases: [] },
  { id: 'parts', option: '--parts', param: 'parts', aliases: [] },
  { id: 'caps', option: '--caps', param: 'caps', aliases: [] },
];
// Every input of the request, entries and choices alike.
const REQUEST_INPUTS = [...ENTRIES, ...CHOICES];
// The request a bare address shows: the typical request the form is traced with.
const FIRST_REQUEST = {
  supply: 'dual', fLow: '60', fHigh: '20000', vin: '1', vout: '10', vcc: '12', load: '10k',
  tolerance: '1', parts: 'nearest', caps: 'nearest',
};
const HELP_HINT = "Try 'quillden design --help'.";
const ADDRESS_DELAY_MS = 150;

const $ = (id) => document.getElementById(id);

// The design command in the module: arguments in, exit status, standard output and standard
// error, and the result screen and plot it was asked for, out.
class DesignCommand {
  constructor(module) {
    this.module = module;
    this.encoder = new TextEncoder();
    this.decoder = new TextDecoder();
  }

  run(args) {
    const m = this.module;
    // Room for each argument's length and its UTF-8 (at most three bytes a UTF-16 unit).
    const room = args.reduce((total, a) => total + 4 + 3 * a.length, 0);
    const packed = m._malloc(Math.max(room, 1));
    let heap = m.HEAPU8;
    let at = packed;
    for (const a of args) {
      const { written } = this.encoder.encodeInto(a, heap.subarray(at + 4, at + 4 + 3 * a.length));
      heap[at] = written & 0xff;
      heap[at + 1] = (written >>> 8) & 0xff;
      heap[at + 2] = (written >>> 16) & 0xff;
      heap[at + 3] = (written >>> 24) & 0xff;
      at += 4 + written;
    }
    const status = m._QuilldenDesign(packed, at - packed);
    m._free(packed);
    heap = m.HEAPU8; // the memory may have grown
    const text = (pointer, length) => this.decoder.decode(heap.subarray(pointer, pointer + length));
    const result = {
      status,
      out: text(m._QuilldenOutput(), m._QuilldenOutputSize()),
      err: text(m._QuilldenErrors(), m._QuilldenErrorsSize()),
      screen: null,
      plot: null,
    };
    const screen = m._QuilldenScreen();
    if (screen) {
      const width = m._QuilldenScreenWidth();
      const height = m._QuilldenScreenHeight();
      result.screen = { width, height, pixels: heap.subarray(screen, screen + width * height) };
    }
    const plot = m._QuilldenPlotData();
    if (plot) {
      const doubles = new Float64Array(heap.buffer, plot, 7);
      const n = doubles[0];
      const all = new Float64Array(heap.buffer, plot, 7 + 9 * n);
      const series = (k) => all.subarray(7 + k * n, 7 + (k + 1) * n);
      const texts = text(m._QuilldenPlotTexts(), m._QuilldenPlotTextsSize()).split('\n');
      result.plot = {
        fLow: all[1], fHigh: all[2], midbandDb: all[3],
        fLower3dB: Number.isNaN(all[4]) ? null : all[4],
        fUpper3dB: Number.isNaN(all[5]) ? null : all[5],
        spreadRuns: all[6],
        hz: series(0), standardDb: series(1), idealDb: series(2),
        spreadLowDb: series(3), spreadHighDb: series(4), standardPhase: series(5),
        idealPhase: series(6), spreadLowPhase: series(7), spreadHighPhase: series(8),
        title: texts[0], subtitle: texts[1], fLowText: texts[2], fHighText: texts[3],
        lowerEdgeText: texts[4], upperEdgeText: texts[5], spreadText: texts[6],
        decadeTexts: texts.slice(7),
      };
    }
    return result;
  }

  // A component's ideal value as the command's text report writes it.
  idealText(value, resistor) {
    const p = this.module._QuilldenIdealText(value, resistor ? 1 : 0);
    const heap = this.module.HEAPU8;
    let end = p;
    while (heap[end] !== 0) end += 1;
    return this.decoder.decode(heap.subarray(p, end));
  }

  palette() {
    const p = this.module._QuilldenPalette();
    return this.module.HEAPU8.slice(p, p + 48);
  }
}

// What the command's standard error says, line by line, without the program's name and without
// the hint about its own help, which the page has no use for.
function messageLines(err) {
  return err.split('\n')
    .filter((line) => line !== '' && line !== HELP_HINT)
    .map((line) => line.replace(/^quillden design: /, '').replace(/^quillden: /, ''));
}

// A number of the JSON as the design command writes numbers: its shortest decimal, plain or with
// an exponent, whichever is shorter.
export function shortestText(x) {
  if (!Number.isFinite(x)) return String(x);
  if (x === 0) return Object.is(x, -0) ? '-0' : '0';
  const sign = x < 0 ? '-' : '';
  const [mantissa, e] = Math.abs(x).toExponential().split('e');
  const digits = mantissa.replace('.', '');
  const exponent = Number(e);
  const n = digits.length;
  const scientific = digits[0] + (n > 1 ? '.' + digits.slice(1) : '') + 'e' +
    (exponent < 0 ? '-' : '+') + String(Math.abs(exponent)).padStart(2, '0');
  let plain;
  let plainLength;
  if (exponent < 0) {
    plain = '0.' + '0'.repeat(-exponent - 1) + digits;
    plainLength = plain.length;
  } else if (n <= exponent + 1) {
    plain = BigInt(Math.abs(x)).toString(); // a whole number's exact digits
    plainLength = exponent + 1;
  } else {
    plain = digits.slice(0, exponent + 1) + '.' + digits.slice(exponent + 1);
    plainLength = plain.length;
  }
  return sign + (scientific.length < plainLength ? scientific : plain);
}

class Page {
  constructor(command) {
    this.command = command;
    this.palette = command.palette();
    this.features = this.probe();
    this.timings = { firstDesignMs: null, lastDesignMs: null, designs: 0 };
    this.last = null; // the last accepted request's arguments and outputs
  }

  // What this build of the command offers beyond the page's fixed fields: --parts and
  // --format bom, each where the command does not refuse it, and the Monte Carlo's default runs.
  probe() {
    const help = this.command.run(['--help']).out;
    const request = this.arguments(FIRST_REQUEST, { parts: false, monteCarlo: false });
    const refusesOption = (args, option) => {
      const r = this.command.run(args);
      return r.status !== 0 && messageLines(r.err).some((line) => line.includes(option));
    };
    const parts = !refusesOption([...request, '--parts', 'nearest'], '--parts');
    const bom = !refusesOption([...request, '--format', 'bom'], '--format');
    const choices = /--parts ([a-z]+(?:\|[a-z]+)+)/.exec(help);
    const runs = /--mc-runs N[\s\S]*?default (\d+)/.exec(help);
    return {
      parts,
      bom,
      partChoices: choices ? choices[1].split('|') : ['nearest', 'meet'],
      monteCarloRuns: runs ? Number(runs[1]) : null,
    };
  }

  // The command's arguments for a request (the form's texts as they stand).
  arguments(request, { parts = this.features.parts, monteCarlo = false } = {}) {
    const args = ['--supply', request.supply];
    for (const entry of ENTRIES) args.push(entry.option, request[entry.id]);
    if (parts) args.push('--parts', request.parts);
    args.push('--caps', request.caps);
    if (!monteCarlo) args.push('--mc-runs', '0');
    return args;
  }

  start() {
    const partsSelect = $('parts');
    for (const choice of this.features.partChoices) {
      partsSelect.append(new Option(choice, choice));
    }
    $('parts-field').hidden = !this.features.parts;
    $('download-bom').hidden = !this.features.bom;
    if (this.features.monteCarloRuns !== null) {
      document.querySelector('label[for="monte-carlo"] .unit').textContent =
        `${this.features.monteCarloRuns.toLocaleString('en')} circuits`;
    }
    this.fillFromAddress();
    const form = $('request');
    form.addEventListener('input', (event) => this.update(event.timeStamp));
    form.addEventListener('change', (event) => {
      if (event.target.tagName !== 'INPUT' || event.target.type === 'checkbox') {
        this.update(event.timeStamp);
      }
    });
    form.addEventListener('submit', (event) => event.preventDefault());
    $('download-json').addEventListener('click', () => this.download('json'));
    $('download-csv').addEventListener('click', () => this.download('csv'));
    $('download-spice').addEventListener('click', () => this.download('spice'));
    $('download-bom').addEventListener('click', () => this.download('bom'));
    $('download-plot').addEventListener('click', () => this.download('plot'));
    $('download-schematic').addEventListener('click', () => this.download('schematic'));
    window.addEventListener('resize', () => this.fitScreen());
    this.update(0);
    this.timings.firstDesignMs = performance.now();
    $('page-status').textContent = '';
  }

  fillFromAddress() {
    const params = new URLSearchParams(location.search);
    const named = (input) => [input.param, ...input.aliases].find((name) => params.has(name));
    const anyRequest = REQUEST_INPUTS.some((input) => named(input) !== undefined);
    for (const input of REQUEST_INPUTS) {
      const name = named(input);
      let value;
      if (name !== undefined) {
        value = params.get(name);
      } else if (!anyRequest || input === CHOICES[1] || input === CHOICES[2]) {
        value = FIRST_REQUEST[input.id]; // the rules the command takes when none is given
      } else {
        value = '';
      }
      const element = $(input.id);
      if (element.tagName === 'SELECT' &&
          ![...element.options].some((option) => option.value === value)) {
        // A choice the command does not know: offered as it stands, so the command says so.
        element.append(new Option(value, value));
      }
      element.value = value;
    }
    $('monte-carlo').checked = params.get('mc') === '1';
  }

  readForm() {
    const request = {};
    for (const input of REQUEST_INPUTS) request[input.id] = $(input.id).value;
    request.monteCarlo = $('monte-carlo').checked;
    return request;
  }

  // The address follows the form once typing pauses: a browser answers each replaceState slowly
  // and refuses a long run of them.
  scheduleAddress(request) {
    clearTimeout(this.addressTimer);
    this.addressTimer = setTimeout(() => this.writeAddress(request), ADDRESS_DELAY_MS);
  }

  writeAddress(request) {
    const params = new URLSearchParams();
    params.set('supply', request.supply);
    for (const entry of ENTRIES) params.set(entry.param, request[entry.id]);
    if (this.features.parts) params.set('parts', request.parts);
    params.set('caps', request.caps);
    if (request.monteCarlo) params.set('mc', '1');
    history.replaceState(null, '', `${location.pathname}?${params}`);
  }

  // One design of the form as it stands: the JSON with the result screen and the plot, then the
  // text report; or the command's refusal.
  update(since) {
    const begun = performance.now();
    const request = this.readForm();
    this.scheduleAddress(request);
    const args = this.arguments(request, { monteCarlo: request.monteCarlo });
    const commandStart = performance.now();
    const result = this.command.run([...args, '--format', 'json', '--png', 'screen.png',
      '--plot', 'plot.svg']);
    this.commandMs = performance.now() - commandStart;
    $('design-command').textContent = `quillden design ${args.map(quoted).join(' ')} --format json`;
    this.showMessages(result);
    const results = $('results');
    clearTimeout(this.reportTimer);
    if (result.status === 0) {
      this.last = { args, json: result.out };
      this.showDesign(result);
      // The text report, the same figures as the command's text, in the task after this one.
      this.reportTimer = setTimeout(() => {
        $('design-report').textContent = this.command.run([...args, '--format', 'text']).out;
      }, 0);
      results.classList.remove('stale');
    } else {
      this.last = null;
      $('design-json').textContent = '';
      results.classList.add('stale');
    }
    for (const button of document.querySelectorAll('.downloads button')) {
      button.disabled = this.last === null;
    }
    const done = performance.now();
    // The next frame drawn with it: a task queued from the frame's callback runs after paint.
    requestAnimationFrame(() => setTimeout(() => {
      this.timings.lastFrameMs = performance.now() - since;
    }, 0));
    this.timings.lastDesignMs = done - since;
    this.timings.lastWaitMs = begun - since; // from the keystroke to this handler
    this.timings.lastCommandMs = this.commandMs;
    this.timings.designs += 1;
  }

  // The command's words on standard error: beside the field whose option they name, and a
  // refusal whole in #design-error.
  showMessages(result) {
    const lines = messageLines(result.err);
    const byField = new Map();
    for (const line of lines) {
      const match = /^(--[a-z-]+)(?::|\s)\s*(.*)$/.exec(line);
      const input = match && REQUEST_INPUTS.find((s) => s.option === match[1]);
      if (input) byField.set(input.id, [...(byField.get(input.id) || []), match[2]]);
    }
    for (const input of REQUEST_INPUTS) {
      const message = $(`${input.id}-message`);
      const said = byField.get(input.id);
      message.textContent = said ? said.join(' ') : '';
      message.classList.toggle('refused', Boolean(said) && result.status !== 0);
      const field = $(input.id);
      if (said && result.status !== 0) {
        field.setAttribute('aria-invalid', 'true');
      } else {
        field.removeAttribute('aria-invalid');
      }
    }
    const error = $('design-error');
    if (result.status !== 0) {
      error.textContent = lines.join('\n');
      error.hidden = false;
    } else {
      error.textContent = '';
      error.hidden = true;
    }
  }

  showDesign(result) {
    $('design-json').textContent = result.out;
    const design = JSON.parse(result.out);
    this.showParts(design);
    this.showWarnings(design);
    this.showFurtherFigures(design);
    if (result.screen) this.drawScreen(result.screen);
    if (result.plot) {
      this.plot ||= new BodePlotView($('bode-plot'));
      this.plot.draw(result.plot);
    }
  }

  showParts(design) {
    const body = $('parts-table').tBodies[0];
    const rows = [];
    let outside = false;
    for (const c of design.components || []) {
      const tr = document.createElement('tr');
      const th = document.createElement('th');
      th.scope = 'row';
      th.textContent = c.name;
      tr.append(th);
      const ideal = this.command.idealText(c.ideal, c.name.startsWith('R'));
      for (const text of [ideal, c.shown + (c.outside ? '*' : ''),
        c.table]) {
        const td = document.createElement('td');
        td.textContent = text;
        tr.append(td);
      }
      outside ||= c.outside;
      rows.push(tr);
    }
    body.replaceChildren(...rows);
    $('outside-note').hidden = !outside;
  }

  showWarnings(design) {
    const warnings = design.verification?.warnings || [];
    const items = warnings.map((w) => {
      const li = document.createElement('li');
      li.textContent = typeof w === 'string' ? w : (w.message ?? JSON.stringify(w));
      if (w.code) li.dataset.code = w.code;
      return li;
    });
    if (items.length === 0) {
      const li = document.createElement('li');
      li.className = 'none';
      li.textContent = 'none';
      items.push(li);
    }
    $('warnings').replaceChildren(...items);
  }

  // Figures of the verification the page has no place of its own for (noise and DC, where the
  // command reports them), as the JSON names them.
  showFurtherFigures(design) {
    const known = new Set(['model', 'midbandGain', 'gainErrorPct', 'worstCase', 'monteCarlo',
      'corners', 'fLower3dB', 'fUpper3dB', 'atFLow', 'atFHigh', 'swing', 'warnings']);
    const holder = $('further-figures');
    const sections = [];
    for (const [key, value] of Object.entries(design.verification || {})) {
      if (known.has(key) || value === null || typeof value !== 'object') continue;
      const h = document.createElement('h2');
      h.textContent = heading(key);
      sections.push(h, figures(value));
    }
    holder.replaceChildren(...sections);
  }

  drawScreen(screen) {
    const canvas = $('schematic');
    if (!this.image || this.image.width !== screen.width || this.image.height !== screen.height) {
      canvas.width = screen.width;
      canvas.height = screen.height;
      this.context = canvas.getContext('2d');
      this.image = this.context.createImageData(screen.width, screen.height);
      this.rgba = new Uint32Array(this.image.data.buffer);
      this.colours = new Uint32Array(16);
      this.previous = null;
      const p = this.palette;
      for (let i = 0; i < 16; i++) {
        // ImageData is RGBA in memory: little-endian words hold it as ABGR.
        this.colours[i] = (0xff << 24 | p[3 * i + 2] << 16 | p[3 * i + 1] << 8 | p[3 * i]) >>> 0;
      }
      this.fitScreen();
    }
    // Only the rows that changed since the last screen (mostly the panel's values).
    const { rgba, colours } = this;
    const { pixels, width, height } = screen;
    let top = 0;
    let bottom = height;
    // Four colour numbers a word (the module's vectors are aligned), compared with the last.
    const words = pixels.byteOffset % 4 === 0 && width % 4 === 0
      ? new Uint32Array(pixels.buffer, pixels.byteOffset, (width * height) / 4) : null;
    if (this.previous && words) {
      const rowWords = width / 4;
      const same = (row) => {
        for (let i = row * rowWords, end = i + rowWords; i < end; i++) {
          if (words[i] !== this.previous[i]) return false;
        }
        return true;
      };
      while (top < height && same(top)) top++;
      while (bottom > top && same(bottom - 1)) bottom--;
      if (top === bottom) return;
    }
    for (let i = top * width; i < bottom * width; i++) rgba[i] = colours[pixels[i] & 15];
    this.context.putImageData(this.image, 0, 0, 0, top, width, bottom - top);
    this.previous = words ? words.slice() : null;
  }

  // Whole multiples of the screen's pixels where there is room, else the width there is (read
  // only when the window or the screen's size changes: reading a width lays the page out).
  fitScreen() {
    const canvas = $('schematic');
    const room = canvas.parentElement.clientWidth;
    const scale = room >= canvas.width ? Math.floor(room / canvas.width) : room / canvas.width;
    canvas.style.width = `${Math.floor(canvas.width * scale)}px`;
    // Whole multiples keep every pixel square; a smaller screen is smoothed, not decimated.
    canvas.classList.toggle('shrunk', scale < 1);
  }

  download(kind) {
    if (!this.last) return;
    const save = (blob, name) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    };
    const formatted = (format, type, name) => {
      const r = this.command.run([...this.last.args, '--format', format]);
      if (r.status !== 0) {
        $('design-error').textContent = messageLines(r.err).join('\n');
        $('design-error').hidden = false;
        return;
      }
      save(new Blob([r.out], { type }), name);
    };
    switch (kind) {
      case 'json':
        save(new Blob([this.last.json], { type: 'application/json' }), 'quillden-design.json');
        break;
      case 'csv':
        formatted('csv', 'text/csv', 'quillden-design.csv');
        break;
      case 'spice':
        formatted('spice', 'text/plain', 'quillden-design.cir');
        break;
      case 'bom':
        formatted('bom', 'text/csv', 'quillden-bom.csv');
        break;
      case 'plot':
        save(new Blob([this.plot.svg()], { type: 'image/svg+xml' }), 'quillden-plot.svg');
        break;
      case 'schematic':
        $('schematic').toBlob((blob) => save(blob, 'quillden-schematic.png'), 'image/png');
        break;
    }
  }
}

// An argument as a shell would need it typed.
function quoted(text) {
  return /^[A-Za-z0-9_.,+-]+$/.test(text) ? text : `'${text.replace(/'/g, "'\\''")}'`;
}

// A JSON name as a heading: "capacitorsUp" as "Capacitors up", "dc" as "DC".
function heading(key) {
  if (key.length <= 3) return key.toUpperCase();
  const words = key.replace(/([A-Z])/g, ' $1').toLowerCase();
  return words[0].toUpperCase() + words.slice(1);
}

function figureText(value) {
  return typeof value === 'number' ? shortestText(value) : String(value);
}

// Figures of the JSON as they stand: a list of objects alike as a table, an object as a list of
// names and values.
function figures(value) {
  if (Array.isArray(value) && value.length > 0 && value.every((row) => row !== null &&
      typeof row === 'object' && !Array.isArray(row))) {
    const keys = Object.keys(value[0]);
    const table = document.createElement('table');
    const head = table.createTHead().insertRow();
    for (const key of keys) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = key;
      head.append(th);
    }
    const body = table.createTBody();
    for (const row of value) {
      const tr = body.insertRow();
      for (const key of keys) {
        const cell = row[key];
        tr.insertCell().append(cell !== null && typeof cell === 'object' ? figures(cell)
          : figureText(cell));
      }
    }
    return table;
  }
  const list = document.createElement('dl');
  list.className = 'figures';
  for (const [key, item] of Object.entries(value)) {
    const dt = document.createElement('dt');
    dt.textContent = key;
    const dd = document.createElement('dd');
    if (item !== null && typeof item === 'object') {
      dd.append(figures(item));
    } else {
      dd.textContent = figureText(item);
    }
    list.append(dt, dd);
  }
  return list;
}

async function main() {
  const status = $('page-status');
  try {
    const module = await createQuillden();
    const page = new Page(new DesignCommand(module));
    window.quilldenPage = page;
    page.start();
  } catch (error) {
    status.textContent = `The designer could not start: ${error}`;
    throw error;
  }
}

main();
