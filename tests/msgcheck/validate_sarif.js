// Validates SARIF logs against the published SARIF 2.1.0 schema, as shipped
// with its validator (ajv, draft-04) by the npm package that
// tools/install-deps.sh installs.
//   node validate_sarif.js PACKAGE_DIR FILE...
// Exit 0 when every file is valid; 1 with the schema's complaints otherwise.
'use strict';
const fs = require('fs');
const path = require('path');

const [packageDir, ...files] = process.argv.slice(2);
const Ajv = require(require.resolve('ajv', { paths: [packageDir] }));
const draft4 = require(require.resolve('ajv/lib/refs/json-schema-draft-04.json', { paths: [packageDir] }));
const schema = JSON.parse(fs.readFileSync(path.join(packageDir, 'lib', 'schemas', 'sarif-2.1.0-rtm.5.json'), 'utf8'));

const ajv = new Ajv({ schemaId: 'auto', allErrors: true });
ajv.addMetaSchema(draft4);
const validate = ajv.compile(schema);
let failed = false;
for (const file of files) {
  const log = JSON.parse(fs.readFileSync(file, 'utf8'));
  if (!validate(log)) {
    failed = true;
    console.log(`${file}: ${ajv.errorsText(validate.errors, { separator: '\n  ' })}`);
  }
}
process.exit(failed ? 1 : 0);
